#pragma once

#include "engine/io/http.h"
#include "engine/scene/routine.h"
#include "resources/web/down_file.h"

namespace Web {

/// What the scripts set through `GlobalManager`: `Service<Web::Variables>()`.
struct Variables {
    /// How many transfers of a batch are in flight at once.
    int downMaxNum = 10;
    /// Whether partial files are resumed. An item copies it when it is made.
    bool renewal = true;
};

/// The download of one file. Making it examines the disk, so `Ok` tells at once whether there is anything to fetch.
/// Between attempts it holds no request and no open file.
class DownItem final : public Counted, public DownFile {
public:
    /// No transfer leaves its disk less free space than this, so that a full disk still takes the md5 list that
    /// names what was fetched, the log and the settings.
    static constexpr int64_t kDiskReserve = 32 << 20;
    /// The most that a file of no known size may have.
    static constexpr int64_t kLongestOfUnknownSize = 1 << 30;

    DownItem(std::string url, std::string savePath, int size, std::string_view checkMd5orSha256);
    /// One of the items of `texts`, fetched from its `urlStart` followed by `name` as `NameInUrl` writes it.
    DownItem(std::shared_ptr<const DownTexts> texts, std::string_view name, int size,
             std::string_view checkMd5orSha256);

    /// One attempt, whose outcome is `Ok`. It never throws, and one that fails takes a second longer.
    /// A file is `Ok` once it has its size and check value and has reached stable storage; a verified ".zip"
    /// is unpacked beside itself first. A transfer that passes `size` fails at once.
    Routine Start();
    /// Ends the running attempt without a verdict. The file is closed when this returns.
    void Clear();
    /// Brings `haveDownSize` up to date with the running transfer.
    void Poll();
    /// What a batch counts as fetched: `haveDownSize`, and what it has had to fetch again because a server
    /// would not resume it. That grows with every byte that arrives, and only once for each item's lost bytes.
    int64_t headway() const { return haveDownSize + int64_t{lost_}; }

    std::string url() const;
    /// For a file whose size nobody gave, such as an installer whose version file has no "apkSize": a transfer is
    /// cut short only past `kLongestOfUnknownSize`, and the check value alone decides.
    bool sizeUnknown = false;
    /// The last attempt brought a whole file, but another than the size and check value name.
    bool IsChange = false;
    /// The last attempt stopped before the disk had less than `kDiskReserve` left, and deleted what it had written.
    bool diskFull = false;

private:
    Routine Transfer();
    Ref<HttpRequest> Send();
    /// Deletes a file that no later attempt could mend.
    bool Verify(const HttpRequest& request);
    Routine Unpack();

    bool stop = false;
    Ref<HttpRequest> www;
    bool first = true;
    /// Cleared once a server has not resumed this file, so that later attempts fetch it whole.
    bool resumes_ = true;
    int lost_ = 0;
};

using DownList = std::vector<Ref<DownItem>>;

/// A file's name as it stands in an address: percent-encoded, but for what a path may hold as it is.
std::string NameInUrl(std::string_view name);

/// The sum of a field or method over a list.
template <class Amount>
int64_t SumOf(const DownList& list, Amount amount) {
    int64_t sum = 0;
    for (const Ref<DownItem>& item : list) sum += std::invoke(amount, *item);
    return sum;
}

/// `part` of `whole`; of nothing, 0.
inline float ShareOf(int64_t part, int64_t whole) {
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0;
}

}  // namespace Web
