// A local HTTP server for the scripted and window runs of the program: it listens on 127.0.0.1
// and a free port, prints the port on its first line of output, and appends every request it gets
// to the log file as one line of JSON: method, path, the raw body, and the body's form fields as
// the server library decodes them, in their order. It runs until SIGTERM or SIGINT.
//
//   http_echo_server LOG_FILE
#include <csignal>
#include <fstream>
#include <iostream>

#include "runtime/json_writer.h"
#include "support/local_http_server.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: http_echo_server LOG_FILE\n";
        return 2;
    }
    // Blocked before the server's threads start, so that only sigwait below sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    std::ofstream log(argv[1], std::ios::binary | std::ios::app);
    testing_support::LocalHttpServer server;
    if (!log || server.port() <= 0) {
        std::cerr << "http_echo_server: cannot listen or write the log\n";
        return 1;
    }
    server.setOnRequest([&log](const testing_support::LocalHttpServer::Received& r) {
        runtime::JsonWriter j;
        j.beginObject();
        j.key("method");
        j.value(r.method);
        j.key("path");
        j.value(r.path);
        j.key("body");
        j.value(r.body);
        j.key("fields");
        j.beginArray();
        for (const auto& [name, value] : r.fields) {
            j.beginArray();
            j.value(name);
            j.value(value);
            j.endArray();
        }
        j.endArray();
        j.endObject();
        log << j.str() << "\n" << std::flush;
    });
    std::cout << server.port() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
