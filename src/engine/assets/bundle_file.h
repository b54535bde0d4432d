#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/error.h"

/// A named file on its way into a container.
struct PackedFile {
    std::string path;
    std::string bytes;
};

/// What a bundle file throws when its bytes are not a sound bundle: cut short, altered, or something else. A file
/// that the system cannot open or read throws a plain `Error`.
class DamagedBundle final : public Error {
public:
    using Error::Error;
};

/// The container of a bundle; docs/packing.md gives the layout. Opening one reads its index only.
/// Every member throws `DamagedBundle` for a file that is cut short or altered.
class BundleFile {
public:
    static constexpr uint32_t kMaxFileSize = 1 << 28;

    /// The same bytes for the same files.
    static std::string Compose(const std::vector<PackedFile>& files);

    struct InMemory {
        std::string bytes;
    };
    explicit BundleFile(InMemory container);
    explicit BundleFile(const std::string& path);

    const std::vector<std::string>& paths() const { return paths_; }
    std::string Read(size_t file) const;

private:
    struct Block {
        uint64_t offset = 0;
        uint32_t storedSize = 0;
        uint32_t size = 0;
    };

    struct Descriptor {
        Descriptor() = default;
        Descriptor(const Descriptor&) = delete;
        ~Descriptor() { Close(); }
        void Close();

        int number = -1;
    };

    void ReadIndex();
    std::string ReadStored(uint64_t offset, uint64_t size) const;
    std::string ReadBlock(Block block) const;

    Descriptor descriptor_;
    std::string memory_;  ///< The whole container, when there is no descriptor.
    uint64_t size_ = 0;
    std::vector<std::string> paths_;
    std::vector<Block> blocks_;
};
