#include "app/run.hpp"
#include "engine/platform/page.hpp"

int main(int argc, char** argv) {
    const int code = app::main_entry(argc, argv);
    engine::tell_page_ended(code);  // in a web page: the game did not start, or has ended
    return code;
}
