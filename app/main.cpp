/*
 * Parses the command line, then prints the error to stderr, prints the usage to stdout, or hands
 * the options to an Application whose Run gives the exit status.
 */
#include <cstdio>

#include "app/cli/CommandLine.h"
#include "app/host/Application.h"

int main(int argc, char** argv) {
    app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return app::Application::ExitBadInput;
    }
    if (parsed.options.help) {
        std::fputs(app::CommandLine::Usage().c_str(), stdout);
        return app::Application::ExitOk;
    }
    app::Application application(std::move(parsed.options));
    return application.Run();
}
