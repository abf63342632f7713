#pragma once
// Kills a save of a file that has a second hard link at its file changes
// (FileChangeTracer: every step and every write inside the copy, or a
// spread of them), opens the file again as a program of ours would, and
// checks that both names then hold the old or the new content, are still
// one file, and that nothing is left beside them. KillSaveAtWriteInto
// kills one save at a chosen write of its copy into the file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/FileChangeTracer.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/RunProgram.h"

namespace testsupport {

struct KillSavesInPlaceSetup {
    std::string folder;
    std::string name;      // the file saved
    std::string otherName; // its second link, in the same folder
    std::string oldBytes;
    std::string newBytes;
    // The save, run in the traced child; true when it succeeded.
    std::function<bool()> save;
    // The next open by a program of ours, in the test's process.
    std::function<bool()> open;
    // At most this many kills among the writes of the new content, and as
    // many among the steps after them (the copy into the file among them),
    // each spread evenly; 0: one at every change.
    int most = 0;
};

struct KillSavesInPlaceResult {
    int changes = 0; // file changes of a whole save
    int kills = 0;
    // Kills after which the file held neither version until it was opened:
    // they landed inside the copy into the file.
    int tornUntilOpened = 0;
    int leftOld = 0;
    int leftNew = 0;
    std::vector<std::string> faults;
};

namespace detail {

inline bool WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out.flush());
}

inline bool SameFile(const std::string& first, const std::string& second) {
    struct stat one {};
    struct stat two {};
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &two) == 0 &&
           one.st_dev == two.st_dev && one.st_ino == two.st_ino && one.st_nlink == 2;
}

// Kill points among the writes that make the new content and among the
// steps after them.
inline std::vector<int> SpreadOverPhases(const std::vector<long>& calls, int most) {
    std::vector<int> writing;
    std::vector<int> committing;
    for (int i = 0; i < int(calls.size()); ++i)
        (calls[std::size_t(i)] == SYS_write || calls[std::size_t(i)] == SYS_writev ? writing
                                                                                  : committing)
            .push_back(i);
    std::vector<int> points;
    for (const std::vector<int>* phase : {&writing, &committing})
        for (const int index : KillPoints(int(phase->size()), most))
            points.push_back((*phase)[std::size_t(index)]);
    std::sort(points.begin(), points.end());
    return points;
}

} // namespace detail

// Runs save in a traced child and kills it on its way into its write number
// writes (from 0) into the file at path: that many writes of its copy into
// the file are done. False when the save ended first.
inline bool KillSaveAtWriteInto(const std::function<bool()>& save, const std::string& path,
                                int writes) {
    FileChangeTracer traced([&] { return save() ? 0 : 3; });
    if (!traced.RunToWriteInto(path, writes))
        return false;
    traced.Kill();
    return true;
}

inline KillSavesInPlaceResult KillSavesInPlace(const KillSavesInPlaceSetup& setup) {
    KillSavesInPlaceResult result;
    const std::string path = setup.folder + "/" + setup.name;
    const std::string other = setup.folder + "/" + setup.otherName;
    const auto reset = [&] {
        unlink(path.c_str());
        unlink(other.c_str());
        return detail::WriteRaw(path, setup.oldBytes) && link(path.c_str(), other.c_str()) == 0;
    };
    const auto work = [&] { return setup.save() ? 0 : 3; };
    if (!reset()) {
        result.faults.push_back("the old version could not be written");
        return result;
    }
    const std::vector<std::string> baseline = FolderEntries(setup.folder);
    std::vector<int> points;
    {
        FileChangeTracer whole(work);
        result.changes = whole.CountToEnd();
        points = detail::SpreadOverPhases(whole.Calls(), setup.most);
    }
    std::string bytes;
    if (result.changes <= 0 || !ReadWholeFile(other, bytes) || bytes != setup.newBytes) {
        result.faults.push_back("a whole save did not reach the second link");
        return result;
    }
    for (const int point : points) {
        const std::string round = "kill at change " + std::to_string(point) + ": ";
        if (!reset()) {
            result.faults.push_back(round + "the old version could not be written");
            break;
        }
        {
            FileChangeTracer traced(work);
            if (!traced.RunToChange(point)) {
                result.faults.push_back(round + "the save ended before it");
                continue;
            }
            traced.Kill();
        }
        ++result.kills;
        if (ReadWholeFile(path, bytes) && bytes != setup.oldBytes && bytes != setup.newBytes)
            ++result.tornUntilOpened;
        if (!setup.open()) {
            result.faults.push_back(round + "the next open failed");
            continue;
        }
        std::string first;
        std::string second;
        if (!ReadWholeFile(path, first) || !ReadWholeFile(other, second) || first != second ||
            (first != setup.oldBytes && first != setup.newBytes))
            result.faults.push_back(round + "the names hold " + std::to_string(first.size()) +
                                    " and " + std::to_string(second.size()) +
                                    " bytes, not the old or the new version");
        else if (first == setup.oldBytes)
            ++result.leftOld;
        else
            ++result.leftNew;
        if (!detail::SameFile(path, other))
            result.faults.push_back(round + "the names are no longer one file");
        const std::vector<std::string> after = FolderEntries(setup.folder);
        for (const std::string& name : after)
            if (std::find(baseline.begin(), baseline.end(), name) == baseline.end())
                result.faults.push_back(round + "left beside them: " + name);
    }
    return result;
}

} // namespace testsupport
