/*
 * Keeps each file as one string in a map keyed by its bare name, after the base class has checked
 * the name or the append. Writes and appends that go through end in Succeed, while setting a file
 * aside only renames or duplicates a map entry. The names for that come from FreeAsideName, so no
 * earlier copy is overwritten.
 */
#include "engine/storage/MemoryFileStore.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

std::filesystem::path MemoryFileStore::PathOf(std::string_view fileName) const {
    if (!IsValidFileName(fileName)) {
        return {};
    }
    return std::filesystem::path(fileName);
}

bool MemoryFileStore::Exists(std::string_view fileName) const {
    return CheckFileName(fileName, "look for") && _files.find(fileName) != _files.end();
}

std::optional<std::string> MemoryFileStore::ReadText(std::string_view fileName,
                                                     std::string& problem) const {
    // Cleared first, so a missing file gives no text and an empty problem, which Preferences::Load
    // takes as no file rather than a failed read.
    problem.clear();
    if (!CheckFileName(fileName, "read")) {
        return std::nullopt;
    }
    const auto file = _files.find(fileName);
    if (file == _files.end()) {
        return std::nullopt;
    }
    return file->second;
}

bool MemoryFileStore::WriteText(std::string_view fileName, std::string_view text) {
    if (!CheckFileName(fileName, "save")) {
        return false;
    }
    _files.insert_or_assign(std::string(fileName), std::string(text));
    Succeed(fileName);
    return true;
}

bool MemoryFileStore::AppendLines(std::string_view fileName, std::string_view lines) {
    if (const AppendCheck check = CheckAppend(fileName, lines); check != AppendCheck::Write) {
        return check == AppendCheck::NothingToAdd;
    }
    // For a new file this creates an empty entry, so the first append needs no case of its own.
    std::string& text = _files[std::string(fileName)];
    // As on disk, a part line at the end (of a file written whole) is cut off first.
    const std::size_t lastBreak = text.rfind('\n');
    // With "a\nb" stored, the last break is at 1, so the text is cut to 2 characters and the new
    // lines follow "a\n". Text without a break is dropped whole.
    text.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    text += lines;
    Succeed(fileName);
    return true;
}

std::string MemoryFileStore::FreeAsideName(std::string_view fileName) const {
    for (int number = 1; number <= MostCopiesKeptAside; ++number) {
        std::string candidate = AsideName(fileName, number);
        if (_files.find(candidate) == _files.end()) {
            return candidate;
        }
    }
    return {};
}

std::optional<std::filesystem::path> MemoryFileStore::KeepAside(std::string_view fileName) {
    if (!CheckFileName(fileName, "keep aside")) {
        return std::nullopt;
    }
    const auto file = _files.find(fileName);
    if (file == _files.end()) {
        return std::nullopt;
    }
    const std::string aside = FreeAsideName(fileName);
    if (aside.empty()) {
        GetLog().Error(fmt::format("Cannot move {} aside: every name from {} to {} is taken",
                                   fileName, AsideName(fileName, 1),
                                   AsideName(fileName, MostCopiesKeptAside)));
        return std::nullopt;
    }
    // The text is moved out before the erase destroys its entry. FreeAsideName does not change the
    // map, so the iterator is still valid here.
    std::string text = std::move(file->second);
    _files.erase(file);
    _files.emplace(aside, std::move(text));
    return std::filesystem::path(aside);
}

std::optional<std::filesystem::path> MemoryFileStore::KeepCopyAside(std::string_view fileName) {
    if (!CheckFileName(fileName, "keep a copy of")) {
        return std::nullopt;
    }
    const auto file = _files.find(fileName);
    const std::string aside = FreeAsideName(fileName);
    // Unlike in KeepAside, running out of names is not logged here. The caller gets nullopt and
    // can fall back to moving the file, as Preferences does.
    if (file == _files.end() || aside.empty()) {
        return std::nullopt;
    }
    _files.emplace(aside, file->second);
    return std::filesystem::path(aside);
}

}  // namespace engine
