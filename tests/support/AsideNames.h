#pragma once

#include <string_view>

#include "engine/storage/FileStore.h"
#include "tests/support/TempDirectory.h"

namespace testsupport {

// Puts an empty file on every name a kept copy of `fileName` can take, so that nothing more
// of that name can be moved aside, even for root (permissions do not stop root).
inline void TakeEveryAsideName(const TempDirectory& directory, std::string_view fileName) {
    for (int number = 1; number <= engine::FileStore::MostCopiesKeptAside; ++number) {
        directory.Write(engine::FileStore::AsideName(fileName, number), "");
    }
}

}  // namespace testsupport
