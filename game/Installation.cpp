/*
 * Gives the installation id, which outlives a launch in a file of the storage directory. The first
 * successful call reads that file, making it beforehand if it does not exist, and keeps the id in
 * the launch context, where later calls find it without touching the disk. The helpers report
 * failure by throwing, and id() turns that into a warning and an empty result.
 */
#include "game/Installation.h"

#include "game/GameContext.h"
#include "game/guid/GUID.h"
#include "platform/Services.h"
#include "platform/Storage.h"

#include <spdlog/spdlog.h>
#include <stdexcept>

namespace game {

std::optional<std::string> Installation::id(GameContext& context) {
    // A reference, so that the assignment after the read fills the context's copy.
    std::optional<std::string>& sID = context.launch.installationId;
    if (sID) {
        return sID;
    }
    const platform::Storage* storage = context.services.storage;
    if (storage == nullptr) {
        spdlog::warn("installation id: no storage directory");
        return std::nullopt;
    }
    const std::filesystem::path file = storage->file(FILE_NAME);
    try {
        if (!std::filesystem::exists(file)) {
            // A new id is not returned directly but read back from the file, so the id handed out
            // is the one stored.
            writeInstallationFile(context, file);
        }
        sID = readInstallationFile(file);
    } catch (const std::exception& e) {
        // The context's copy is still empty here, so the next call tries the file again.
        spdlog::warn("installation id: {}", e.what());
        return std::nullopt;
    }
    return sID;
}

std::string Installation::readInstallationFile(const std::filesystem::path& file) {
    // A directory opens for reading and reads as empty, which would pass for an empty id.
    if (!std::filesystem::is_regular_file(file)) {
        throw std::runtime_error(file.string() + " is not a file");
    }
    auto content = platform::readFile(file);
    if (!content) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return std::move(*content);
}

void Installation::writeInstallationFile(GameContext& context, const std::filesystem::path& file) {
    if (!platform::writeFileAtomic(file, GUID::create(context.services, context.launch.guidCounter))) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace game
