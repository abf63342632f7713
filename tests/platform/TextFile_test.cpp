/*
 * Checks the file helpers, each test running in a fresh mkdtemp folder that the fixture removes
 * afterwards. Readers split LF and CRLF lines and refuse folders and non-regular files. Writers
 * put nothing under the target name until Commit, so a discarded or failed write leaves the old
 * file. A commit keeps an existing file's mode, writes through a symbolic link, and takes a "\\"
 * as part of a name. New files follow the umask, and their descriptor is not inherited by
 * children.
 */
#include "platform/BinaryIO.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "tests/support/FolderEntries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace platform;

namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/platform_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    // Removes the folder and everything a test left in it, including links and FIFOs.
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }
    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
    void WriteRaw(const std::string& name, std::string_view bytes) {
        std::string error;
        ASSERT_TRUE(WriteBinaryFile(
            PathOf(name), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error));
    }
    // Reads the bytes unchanged so that exact line ends can be checked.
    std::string ReadRaw(const std::string& name) {
        std::vector<uint8_t> data;
        std::string error;
        EXPECT_TRUE(ReadBinaryFile(PathOf(name), data, error)) << error;
        return std::string(data.begin(), data.end());
    }
    std::string m_folder;
};

using TextFileTest = TempFolder;

} // namespace

TEST_F(TextFileTest, ReadsLfAndCrLfLines) {
    WriteRaw("in.txt", "one\r\ntwo\nthree\r\r\n\nlast");
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(ReadTextFileLines(PathOf("in.txt"), lines, error));
    // Only the final CR before an LF is removed, so "three\r\r\n" keeps one CR. The empty line and
    // the unterminated last line are both returned.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three\r", "", "last"}));
}

TEST_F(TextFileTest, RefusesMissingFilesAndFolders) {
    TextFileReader reader;
    EXPECT_FALSE(reader.Open(PathOf("missing.txt")));
    EXPECT_EQ(reader.Error(), "No such file or directory");
    // A folder is refused with its own error text instead of being opened.
    EXPECT_FALSE(reader.Open(m_folder));
    EXPECT_EQ(reader.Error(), "Is a directory");
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_FALSE(ReadBinaryFile(m_folder, data, error));
    EXPECT_EQ(error, "Is a directory");
}

TEST_F(TextFileTest, WritesChosenLineEndsThroughATemporaryFile) {
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("out.txt"), LineEnd::CRLF));
    // WriteLine adds the chosen line end, and each "\n" passed to Write is also written as CRLF.
    ASSERT_TRUE(writer.WriteLine("@F000"));
    ASSERT_TRUE(writer.Write("31 40\nq\n"));
    // Nothing lands on the target until the commit.
    EXPECT_FALSE(GetFileStatus(PathOf("out.txt")).exists);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadRaw("out.txt"), "@F000\r\n31 40\r\nq\r\n");

    std::string error;
    ASSERT_TRUE(WriteTextFileLines(PathOf("lf.txt"), {"a", "b"}, LineEnd::LF, error));
    EXPECT_EQ(ReadRaw("lf.txt"), "a\nb\n");
}

TEST_F(TextFileTest, DiscardedOrFailedWriteKeepsTheOldFile) {
    WriteRaw("keep.txt", "old\n");
    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open(PathOf("keep.txt")));
        ASSERT_TRUE(writer.WriteLine("new"));
    } // destroyed without commit
    EXPECT_EQ(ReadRaw("keep.txt"), "old\n");

    AtomicFileWriter intoFolder;
    // Opening a folder fails, and a Commit after that failed Open also fails. The count that
    // follows shows only keep.txt remains.
    EXPECT_FALSE(intoFolder.Open(m_folder));
    EXPECT_FALSE(intoFolder.Commit());
    // No temporary files are left behind.
    EXPECT_EQ(std::system(("test $(ls -A '" + m_folder + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(TextFileTest, KeepsPermissionsOfAnExistingFile) {
    WriteRaw("mode.txt", "a");
    chmod(PathOf("mode.txt").c_str(), 0640);
    // The second write replaces the content, but the 0640 mode set after the first write is kept.
    WriteRaw("mode.txt", "b");
    struct stat info {};
    ASSERT_EQ(stat(PathOf("mode.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(TextFileTest, CreatesTemporaryFilesWithPrefix) {
    std::string first, second, error;
    ASSERT_TRUE(CreateTemporaryFile(m_folder, "MSP", first, error));
    ASSERT_TRUE(CreateTemporaryFile(m_folder, "MSP", second, error));
    EXPECT_NE(first, second);
    EXPECT_EQ(PathFileName(first).rfind("MSP", 0), 0u);
    EXPECT_TRUE(GetFileStatus(first).regular);
    // A folder that does not exist makes creation fail.
    EXPECT_FALSE(CreateTemporaryFile(PathOf("no/such"), "MSP", first, error));
}

TEST_F(TextFileTest, RefusesANamedPipeWithoutWaitingForAWriter) {
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
    TextFileReader reader;
    // Opening a FIFO for reading would normally block until a writer appears. Here it is refused
    // as not regular, without waiting.
    EXPECT_FALSE(reader.Open(PathOf("pipe")));
    EXPECT_EQ(reader.Error(), "Not a regular file");
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_FALSE(ReadBinaryFile(PathOf("pipe"), data, error));
    EXPECT_EQ(error, "Not a regular file");
}

using testsupport::FolderEntries;

TEST_F(TextFileTest, ASymbolicLinkIsWrittenThroughAndStays) {
    mkdir(PathOf("real").c_str(), 0755);
    WriteRaw("real/target.txt", "old\n");
    chmod(PathOf("real/target.txt").c_str(), 0604);
    ASSERT_EQ(symlink("real/target.txt", PathOf("link.txt").c_str()), 0);

    std::string error;
    // The link stays a link, and the target gets the new text with its 0604 mode kept. No
    // temporary file is left beside the target.
    ASSERT_TRUE(WriteTextFileLines(PathOf("link.txt"), {"new"}, LineEnd::LF, error)) << error;
    struct stat info {};
    ASSERT_EQ(lstat(PathOf("link.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadRaw("real/target.txt"), "new\n");
    ASSERT_EQ(stat(PathOf("real/target.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(FolderEntries(PathOf("real")), std::vector<std::string>{"target.txt"});
}

// A "\\" in a Linux path is a character of a name: the file is written in
// the folder the path names, and a link whose text holds one is followed.
TEST_F(TextFileTest, ABackslashInAFolderOrLinkNameIsPartOfTheName) {
    mkdir(PathOf("a\\b").c_str(), 0755);
    // "a" exists so that reading the backslash as a separator would have a place to go wrong, and
    // it must stay empty.
    mkdir(PathOf("a").c_str(), 0755);
    std::string error;
    ASSERT_TRUE(WriteTextFileLines(PathOf("a\\b/x.txt"), {"in a\\b"}, LineEnd::LF, error)) << error;
    EXPECT_EQ(ReadRaw("a\\b/x.txt"), "in a\\b\n");
    EXPECT_TRUE(FolderEntries(PathOf("a")).empty());
    ASSERT_EQ(symlink("a\\b/x.txt", PathOf("link").c_str()), 0);
    ASSERT_TRUE(WriteTextFileLines(PathOf("link"), {"through"}, LineEnd::LF, error)) << error;
    EXPECT_EQ(ReadRaw("a\\b/x.txt"), "through\n");
    EXPECT_EQ(FolderEntries(PathOf("a\\b")), std::vector<std::string>{"x.txt"});
}

TEST_F(TextFileTest, NothingIsVisibleWhileAFileIsBeingWritten) {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("out.bin")));
    ASSERT_TRUE(writer.Write(std::string(100000, 'x')));
    // Finish completes the bytes, but the folder still shows no entry until Commit names the file.
    ASSERT_TRUE(writer.Finish());
    // A process killed here leaves nothing: the new bytes have no name yet.
    EXPECT_TRUE(FolderEntries(m_folder).empty());
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"out.bin"});
    EXPECT_EQ(ReadRaw("out.bin").size(), 100000u);
}

TEST_F(TextFileTest, ANewFileGetsTheUmasksModeAndNoDescriptorLeaksIntoChildren) {
    // The umask is set only around Open and restored straight after. A new file gets 0666 with 027
    // masked off, which is 0640.
    const mode_t previous = umask(027);
    AtomicFileWriter writer;
    const bool opened = writer.Open(PathOf("new.txt"));
    umask(previous);
    ASSERT_TRUE(opened);
    // A child started while the file is open must not inherit it.
    const int descriptorsOpenInChild =
        std::system(("! ls -l /proc/self/fd/ | grep -q '" + m_folder + "'").c_str());
    // The ls started by std::system lists its own open descriptors while the writer is open.
    // Thanks to the "!", a status of 0 means none of them points into the test folder.
    ASSERT_TRUE(writer.Commit());
    struct stat info {};
    ASSERT_EQ(stat(PathOf("new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(descriptorsOpenInChild, 0);
}
