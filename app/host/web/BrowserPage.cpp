#include "app/host/web/BrowserPage.h"

#include <cstdint>
#include <cstdlib>

#include <emscripten.h>

namespace app {

namespace {
// clang-format off
EM_JS(char*, tossfall_page_query, (), {
    var text = (typeof location !== "undefined" && location.search) ? location.search : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, tossfall_page_message, (const char* text, int fatal), {
    var line = UTF8ToString(text);
    if (typeof Module.showMessage === "function") {
        Module.showMessage(line, !!fatal);
    } else {
        console.error(line);
    }
});

// Private windows and storage-less browsers fail the mount or the read: the game then
// plays on memory only, and says so once.
// `done` is a function pointer: EM_JS takes it as the table index it is in WebAssembly.
EM_JS(void, tossfall_page_read_saves, (const char* folder, int done, void* host), {
    var path = UTF8ToString(folder);
    var ready = function(persistent) {
        Module.savesPersistent = persistent;
        dynCall("vii", done, [host, persistent ? 1 : 0]);
    };
    try { FS.mkdir(path); } catch (e) {}
    var hasStorage = false;
    try { hasStorage = typeof indexedDB !== "undefined" && !!indexedDB; } catch (e) {}
    if (!hasStorage) { ready(false); return; }
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        ready(false);
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) {
            try { FS.unmount(path); } catch (e) {}
            try { FS.mkdir(path); } catch (e) {}
        }
        ready(!error);
    });
});

// One write at a time; a save that completes meanwhile gets a write of its own after it.
// Module.savesWriting tells the page (and its tests) when the storage is up to date.
EM_JS(void, tossfall_page_write_saves, (), {
    if (!Module.savesPersistent) { return; }
    var write = function() {
        Module.savesWriting = true;
        FS.syncfs(false, function(error) {
            if (error) { console.warn("tossfall: saves not written to the browser storage: " + error); }
            if (Module.savesWriteAgain) {
                Module.savesWriteAgain = false;
                write();
            } else {
                Module.savesWriting = false;
            }
        });
    };
    if (Module.savesWriting) { Module.savesWriteAgain = true; return; }
    write();
});

EM_JS(void, tossfall_page_started, (int probe, void* host), {
    Module.probe = function() { dynCall("vi", probe, [host]); };
    if (typeof Module.gameStarted === "function") { Module.gameStarted(); }
});
// clang-format on
}  // namespace

std::string BrowserPage::Query() {
    char* text = tossfall_page_query();
    std::string query(text);
    std::free(text);
    return query;
}

void BrowserPage::ShowMessage(const std::string& text, bool fatal) {
    tossfall_page_message(text.c_str(), fatal ? 1 : 0);
}

void BrowserPage::ReadSaves(const std::string& folder, void (*done)(void*, int), void* host) {
    tossfall_page_read_saves(folder.c_str(),
                             static_cast<int>(reinterpret_cast<std::intptr_t>(done)), host);
}

void BrowserPage::WriteSaves() {
    tossfall_page_write_saves();
}

void BrowserPage::GameStarted(void (*probe)(void*), void* host) {
    tossfall_page_started(static_cast<int>(reinterpret_cast<std::intptr_t>(probe)), host);
}

}  // namespace app
