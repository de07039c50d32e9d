# The browser build of the program: build-web/fablewick.js and fablewick.wasm. The page
# (web/index.html) and the asset packages beside them are made by scripts/build-web.sh.
set(web_backend ${CMAKE_SOURCE_DIR}/src/engine/backends/web)
target_link_options(fablewick PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  --js-library=${web_backend}/web_library.js --pre-js=${web_backend}/web_pre.js
  "-sEXPORTED_FUNCTIONS=['_main','_wick_web_dump','_wick_web_text_event']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS','ENV','addRunDependency','removeRunDependency']"
  -sMINIFY_HTML=0 -sENVIRONMENT=web -sINVOKE_RUN=1)
set_property(TARGET fablewick APPEND PROPERTY LINK_DEPENDS ${web_backend}/web_library.js ${web_backend}/web_pre.js)
