#pragma once
// Kills a process that saves one file over and over, at random moments, as
// a crash would, and looks at the folder after each kill: the file must
// hold a complete version, and no file of the save may stay beside it once
// the file has been written again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FolderEntries.h"
#include "tests/support/RunProgram.h"

namespace testsupport {

struct KillDuringSavesResult {
    int kills = 0;
    // Kills after which a hidden copy lay beside the file until the next write.
    int copiesLeftByAKill = 0;
    std::vector<std::string> faults;
};

struct KillDuringSavesSetup {
    std::string folder;
    std::string fileName;
    // The old version, written by the test itself through the same writer
    // (so it is also "the next write" after a kill).
    std::function<bool()> writeOld;
    // The save under test; run over and over in the child.
    std::function<bool()> save;
    std::string oldBytes;
    std::string newBytes;
    int kills = 50;
};

inline KillDuringSavesResult KillDuringSaves(const KillDuringSavesSetup& setup) {
    KillDuringSavesResult result;
    const std::string path = setup.folder + "/" + setup.fileName;
    if (!setup.writeOld()) {
        result.faults.push_back("the old version could not be written");
        return result;
    }
    const std::vector<std::string> baseline = FolderEntries(setup.folder);
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delay(50, 4000);
    for (int round = 0; round < setup.kills; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            for (;;) {
                if (!setup.save())
                    _exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            result.faults.push_back("a save failed in round " + std::to_string(round));
            break;
        }
        ++result.kills;
        std::string bytes;
        if (!ReadWholeFile(path, bytes) || (bytes != setup.oldBytes && bytes != setup.newBytes))
            result.faults.push_back("round " + std::to_string(round) + ": the file holds " +
                                    std::to_string(bytes.size()) + " bytes of neither version");
        const std::vector<std::string> afterKill = FolderEntries(setup.folder);
        const std::string hidden = "." + setup.fileName + ".";
        for (const std::string& name : afterKill) {
            if (std::find(baseline.begin(), baseline.end(), name) != baseline.end())
                continue;
            if (name.rfind(hidden, 0) == 0)
                ++result.copiesLeftByAKill;
            else
                result.faults.push_back("round " + std::to_string(round) + ": stray " + name);
        }
        if (!setup.writeOld())
            result.faults.push_back("round " + std::to_string(round) + ": the next write failed");
        if (FolderEntries(setup.folder) != baseline)
            result.faults.push_back("round " + std::to_string(round) +
                                    ": a file stays after the next write");
    }
    return result;
}

} // namespace testsupport
