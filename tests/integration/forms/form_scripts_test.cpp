#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/json_writer.h"
#include "support/local_http_server.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::LocalHttpServer;
using Fields = std::vector<std::pair<std::string, std::string>>;

std::string assetsDir() {
    if (const char* env = std::getenv("FABLEWICK_TEST_ASSETS"); env && *env)
        return env;
    return FABLEWICK_BUILT_ASSETS;
}

// Runs the program with `args`; its exit code, or -1 when it could not run.
int runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = FABLEWICK_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The string value of `key` in the dump's persisted keys (plain digits or text, no escapes).
std::string keyInDump(const std::string& dump, const std::string& key) {
    const std::string marker = "\"" + key + "\":\"";
    const size_t at = dump.find(marker);
    if (at == std::string::npos)
        return "?";
    const size_t start = at + marker.size();
    return dump.substr(start, dump.find('"', start) - start);
}

} // namespace

// The program itself runs each form's script headless against a server of the test's own: what
// the dump says was sent (method, address, body) is exactly what the server got, and the fields
// the server decodes are the text the script typed, the package id and the user id.
TEST(FormScripts, TheDumpAndTheServerAgreeOnWhatEachFormSent) {
    struct Case {
        const char* script;
        const char* dump;     // written after sending
        const char* backDump; // written after leaving
        const char* path;
        const char* comment; // null: no comment field
    };
    const Case cases[] = {
        {"comment.txt", "comment_sent", "comment_back", "/app/addComment.php",
         "成语 a&b=c+d%20 100%\n第二行：画蛇添足"},
        {"account_update.txt", "account_update_sent", "account_update_back", "/app/accountUpdate.php",
         "请把昵称改为「小明」 & 邮箱 a+b@example.com"},
        {"del_account.txt", "del_account_sent", "del_account_back", "/app/delAccount.php", nullptr},
    };
    for (const auto& c : cases) {
        LocalHttpServer server;
        ASSERT_GT(server.port(), 0);
        const wick::test::TempFolder folder("form-script");
        const fs::path dir = folder.path();
        const int code = runProgram({"--headless", "--assets", assetsDir(), "--writable", (dir / "w").string(),
                                     "--server-base", server.base(), "--screenshots", dir.string(), "--script",
                                     std::string(FABLEWICK_FORM_SCRIPTS) + c.script});
        ASSERT_EQ(code, 0) << c.script;

        const auto got = server.received();
        ASSERT_EQ(got.size(), 1u) << c.script << ": one request, delivered before the program ended";
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, c.path);

        const std::string dump = readFile(dir / (std::string(c.dump) + ".json"));
        runtime::JsonWriter sent;
        sent.beginArray();
        sent.beginObject();
        sent.key("method");
        sent.value(got[0].method);
        sent.key("url");
        sent.value(server.base() + got[0].path);
        sent.key("body");
        sent.value(got[0].body);
        sent.endObject();
        sent.endArray();
        EXPECT_NE(dump.find("\"http\":" + sent.str() + ",\"urls\""), std::string::npos)
            << c.script << ": the dump's requests are\n"
            << dump.substr(dump.find("\"http\":")) << "\nthe server got\n"
            << sent.str();

        const std::string userId = keyInDump(dump, "user_id");
        EXPECT_FALSE(userId.empty());
        Fields expected{{"packge", "com.brenmoor.fablewick"}};
        if (c.comment)
            expected.emplace_back("comment", c.comment);
        expected.emplace_back("userid", userId);
        EXPECT_EQ(got[0].fields, expected) << c.script;
        EXPECT_NE(readFile(dir / (std::string(c.backDump) + ".json")).find("\"scene\":\"MenuSence\""),
                  std::string::npos)
            << c.script << " ends back on the menu";
    }
}
