/*
 * Runs the settings store, the file writer and the safe file reader against real folders, checking
 * what is on disk and what is logged after kills, damage, failures and competing processes. The
 * usual path is that one store opens a folder, takes changes in memory and has them saved by a
 * flush, by its background writer or by its destructor; then a second store opens the same folder
 * and is asked for the values. Damage tests edit the file between those two stores. A log capture
 * has to be alive before the call whose messages are checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/file_writer.hpp"
#include "engine/store/safe_file.hpp"
#include "engine/store/settings_format.hpp"
#include "engine/store/settings_store.hpp"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it afterwards, so tests can run side by
// side and none sees another's files.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place with a unique ending, so the string must be writable
        // and holds the real path only after the call.
        std::string tmpl = (fs::temp_directory_path() / "store-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes the write permission off this folder; without giving it back, its entries
        // could not be removed. Errors go to ec, so a folder already gone does not throw here.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string file() const { return (fs::path(dir) / "settings.txt").string(); }
    // Binary, so that damaged bytes compare exactly. A file that cannot be opened reads as an
    // empty string.
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void spit(const std::string& path, std::string_view text) {
        // The length is passed on, so zero bytes inside the text are written too. The stream is a
        // temporary: it is closed, and the text on its way to the file, before the function
        // returns.
        std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }
    // Waits for the writer to save on its own (no flush); false if it has not after 30 s.
    static bool saved_by_writer(const settings_store& s) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (s.dirty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Asks the store once more instead of going by the clock, so a save that lands right at
        // the deadline still counts.
        return !s.dirty();
    }
    // Names only, in a set, because a directory is listed in no particular order.
    std::set<std::string> entries() const {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    std::string dir;
};

using StoreRoundTrip = StoreTest;

TEST_F(StoreRoundTrip, ValuesAreOnDiskAfterFlushAndSurviveReopen) {
    settings_store a;
    ASSERT_TRUE(a.open(dir));
    EXPECT_TRUE(a.set_int("best_score", 1200));
    // The two ends of the int range and a key outside ASCII have to survive being written as text
    // and parsed again.
    EXPECT_TRUE(a.set_int("min", INT_MIN));
    EXPECT_TRUE(a.set_int("max", INT_MAX));
    EXPECT_TRUE(a.set_int("最高分", -5));
    EXPECT_TRUE(a.set_int("best_score", 1300));
    EXPECT_TRUE(a.flush());
    EXPECT_FALSE(a.dirty());

    settings_store b;  // while `a` lives
    log_capture log;
    ASSERT_TRUE(b.open(dir));
    // Two stores of one process may have the same folder open without a message; only another
    // process is reported as using it, as AFolderAnotherGameHasOpenIsReadButNotWritten shows.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(b.get_int("best_score", 0), 1300);
    EXPECT_EQ(b.get_int("min", 0), INT_MIN);
    EXPECT_EQ(b.get_int("max", 0), INT_MAX);
    EXPECT_EQ(b.get_int("最高分", 0), -5);
    EXPECT_TRUE(b.has_key("max"));
    EXPECT_FALSE(b.has_key("gold"));
    EXPECT_EQ(b.get_int("gold", 42), 42);
}

// A kill once the value is saved keeps it: saved by flush, or by the writer on its own.
TEST_F(StoreRoundTrip, KilledOnceSavedKeepsTheValue) {
    for (const bool by_flush : {true, false}) {
        SCOPED_TRACE(by_flush ? "flush" : "writer on its own");
        // Different numbers for the two rounds: both use the same folder, so with one number the
        // second round could pass on what the first had saved.
        const int gold = by_flush ? 77 : 78;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            settings_store s;
            s.open(dir);
            s.set_int("gold", gold);
            // _exit ends the child without running destructors or the rest of the test program,
            // which would otherwise go on in two processes.
            if (!(by_flush ? s.flush() : saved_by_writer(s))) _exit(1);
            // SIGKILL cannot be caught, so the store's destructor never gets to save; only what
            // was on disk before counts.
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Tells the intended kill from the _exit(1) of a child that failed to save.
        ASSERT_TRUE(WIFSIGNALED(status));
        settings_store s;
        s.open(dir);
        EXPECT_EQ(s.get_int("gold", 0), gold);
    }
}

// The writer saving back to back while values keep changing, killed at some moment of it: the
// file read afterwards is always whole.
TEST_F(StoreRoundTrip, KilledWhileSavingLeavesAWholeFile) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Only the main file goes, so the wait below cannot be satisfied by the file of the round
        // before; that round's backup stays.
        fs::remove(file());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            settings_store s;
            s.open(dir);
            // With both waits at zero the writer has no reason to pause between saves, which makes
            // it likely that the kill falls into one.
            s.set_write_delay({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
            // Has no way out: the child lives until the parent kills it. The remainder by 7 limits
            // the keys to k0 to k6, so the file is rewritten over and over but holds at most eight
            // values.
            for (int coin = 1;; ++coin) {
                s.set_int("money", coin);
                s.set_int(std::string("k").append(std::to_string(coin % 7)), coin);
            }
        }
        // Until the child's first file is in place, then at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(file()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the store below opens the folder, or it would find the
        // folder in use.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(fs::exists(file())) << "the writer never saved";
        settings_store s;
        log_capture log;
        s.open(dir);
        // Other messages are allowed; just these two would mean that a kill had left a
        // half-written or unreadable file.
        EXPECT_FALSE(log.contains("damaged")) << log.lines()[0];
        EXPECT_FALSE(log.contains("cannot read")) << log.lines()[0];
        EXPECT_GT(s.get_int("money", 0), 0);
    }
}

TEST_F(StoreRoundTrip, FreshMissingDirIsCreatedAndGivesDefaultsSilently) {
    const std::string nested = dir + "/save/deeper";
    settings_store s;
    log_capture log;
    ASSERT_TRUE(s.open(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(s.get_int("volume", 8), 8);
    EXPECT_FALSE(s.has_key("volume"));
    EXPECT_TRUE(log.lines().empty());
    // Opening creates the folder and its parents but no file; one appears only when there is a
    // value to save.
    EXPECT_TRUE(fs::is_empty(nested));
}

TEST_F(StoreRoundTrip, OnlyTheFileRemainsAfterWritesAndItIsWhole) {
    settings_store s;
    s.open(dir);
    for (int i = 0; i < 5; ++i) s.set_int(std::string("k").append(std::to_string(i)), i * 1000);
    ASSERT_TRUE(s.flush());
    // The extra parentheses keep the preprocessor from splitting the braces at the comma into two
    // macro arguments.
    EXPECT_EQ(entries(), (std::set<std::string>{"settings.txt", "settings.txt.backup"}));
    const std::string text = slurp(file());
    EXPECT_EQ(slurp(file() + ".backup"), text);
    // rfind from position 0 can match only at the very start, so this checks that the format line
    // comes first.
    EXPECT_EQ(text.rfind(std::string(settings_format::header) + "\n", 0), 0u);
    const auto parsed = settings_format::parse(text);
    EXPECT_FALSE(parsed.damaged());
    EXPECT_EQ(parsed.values.size(), 5u);
}

TEST_F(StoreRoundTrip, SettingTheSameValueWritesNothing) {
    settings_store s;
    s.open(dir);
    s.set_int("a", 1);
    ASSERT_TRUE(s.flush());
    // With the file gone, a needless write would show by bringing it back. The store does not look
    // at the disk to decide: the value in memory is unchanged, so nothing is pending.
    fs::remove(file());
    EXPECT_TRUE(s.set_int("a", 1));
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(s.writes(), 1u);
}

TEST_F(StoreRoundTrip, GlobalAccessorIsOneStore) {
    ASSERT_TRUE(settings().open(dir));
    settings().set_int("music", 3);
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(&settings(), &settings());
    settings_store other;
    other.open(dir);
    EXPECT_EQ(other.get_int("music", 0), 3);
}

TEST_F(StoreRoundTrip, LeftoverTemporaryFromAnInterruptedWriteIsDropped) {
    {
        // The block ends the store's life, and its destructor saves, so a sound file with a=5 is
        // in place before the leftovers are planted.
        settings_store s;
        s.open(dir);
        s.set_int("a", 5);
    }
    // Both leftovers say 9, so reading either of them instead of the real file would show in the
    // value.
    spit(file() + ".tmp", "chromafall settings 1\na=9");
    spit(file() + ".backup.tmp", "chromafall settings 1\na=9");
    settings_store s;
    s.open(dir);
    EXPECT_EQ(s.get_int("a", 0), 5);
    EXPECT_EQ(entries(), (std::set<std::string>{"settings.txt", "settings.txt.backup"}));
}

// The writer, its waits stretched so that only a flush, another folder or the end make it save.
class StoreWriter : public StoreTest {
protected:
    // The first wait is the quiet needed after a change, the second the longest a change may be
    // held back. At an hour each, neither runs out during a test.
    static constexpr settings_store::write_delay forever{std::chrono::hours(1), std::chrono::hours(1)};
};

TEST_F(StoreWriter, ManyChangesInARowAreOneWrite) {
    settings_store s;
    s.open(dir);
    s.set_write_delay(forever);
    for (int coin = 1; coin <= 1000; ++coin) {
        EXPECT_TRUE(s.set_int("money", coin));
        if (coin % 100 == 0) {
            EXPECT_TRUE(s.set_int("level" + std::to_string(coin / 100), coin));
        }
    }
    EXPECT_EQ(s.get_int("money", 0), 1000) << "reads come from memory";
    EXPECT_TRUE(s.dirty());
    // No write yet after 1010 changes, which is what the long waits are for; with the default ones
    // the writer could step in at any point.
    EXPECT_EQ(s.writes(), 0u);
    EXPECT_FALSE(fs::exists(file()));

    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.writes(), 1u);
    const auto parsed = settings_format::parse(slurp(file()));
    EXPECT_FALSE(parsed.damaged());
    // money and level1 to level10 make eleven keys; the thousand values of money collapse into the
    // last one.
    EXPECT_EQ(parsed.values.size(), 11u);
    EXPECT_EQ(parsed.values.at("money"), 1000);
    EXPECT_EQ(parsed.values.at("level10"), 1000);
}

TEST_F(StoreWriter, FlushWithNothingPendingTouchesNothing) {
    settings_store s;
    s.open(dir);
    s.set_write_delay(forever);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(fs::is_empty(dir)) << "no values, no file";
    s.set_int("a", 1);
    ASSERT_TRUE(s.flush());

    // With the folder gone, any attempt would fail and say so.
    fs::remove_all(dir);
    log_capture log;
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.writes(), 1u);
    // The message is evaluated only when the check fails, and then there is a first line to show.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

// A store that is never flushed still saves: before it opens another folder, and at its end.
TEST_F(StoreWriter, AnotherFolderAndTheEndSaveWhatIsPending) {
    const std::string first = dir + "/first", second = dir + "/second";
    {
        settings_store s;
        s.open(first);
        s.set_write_delay(forever);
        s.set_int("a", 1);
        // Opening another folder first saves what is pending into the old one, then starts from
        // the new folder's values alone: a is neither known nor pending any more.
        ASSERT_TRUE(s.open(second));
        EXPECT_FALSE(s.has_key("a"));
        EXPECT_FALSE(s.dirty());
        s.set_int("b", 2);
    }
    settings_store one, two;
    one.open(first);
    two.open(second);
    EXPECT_EQ(one.get_int("a", 0), 1);
    EXPECT_FALSE(one.has_key("b"));
    EXPECT_EQ(two.get_int("b", 0), 2);
    EXPECT_FALSE(two.has_key("a"));
}

// Values changing without a pause (a coin every tick) are saved all the same: the writer waits
// for quiet, but never longer than its longest wait.
TEST_F(StoreWriter, ChangesThatNeverStopAreSavedAnyway) {
    settings_store s;
    s.open(dir);
    // A change each millisecond never gives the hour of quiet, so only the 100 ms limit can bring
    // about a save.
    s.set_write_delay({std::chrono::hours(1), std::chrono::milliseconds(100)});
    int coin = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for two writes, since one alone would not show that the limit starts again after a
    // save.
    while (s.writes() < 2 && std::chrono::steady_clock::now() < deadline) {
        s.set_int("money", ++coin);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(s.writes(), 2u);
    const auto parsed = settings_format::parse(slurp(file()));
    EXPECT_FALSE(parsed.damaged());
    EXPECT_GT(parsed.values.at("money"), 0);
    // The file may lag behind memory, so its value is some earlier coin, never one that was not
    // yet set.
    EXPECT_LE(parsed.values.at("money"), coin);
}

// A whole file holding a=1, b=22, c=333, damaged in one way.
struct damage_case {
    // damage turns the text of a sound file into the damaged one; kept names the keys still
    // readable without a backup; logged is a piece of the message that must name the reason.
    const char* name;
    std::string (*damage)(const std::string& whole);
    std::set<std::string> kept;
    const char* logged;
};
// Found by GoogleTest when it prints a parameter, so that a failing case shows its name.
void PrintTo(const damage_case& c, std::ostream* os) { *os << c.name; }

// Builds a line whose check is right for its body, so that the store gets past the check and must
// refuse the line for what it says. The suffix is a space, #, eight hex digits and a newline: 11
// characters and the closing zero, which fit in 16.
std::string checked(const std::string& body) {
    char check[16];
    std::snprintf(check, sizeof check, " #%08x\n", unsigned(settings_format::crc32(body)));
    return body + check;
}

// Replaces the whole line beginning with starts, its newline included, so with needs a newline of
// its own and an empty with removes the line. The search includes the newline before it, so text
// in the middle of a line is not taken. The line must exist: npos + 1 is 0 and would select the
// first line.
std::string replace_line(const std::string& whole, std::string_view starts, const std::string& with) {
    std::string needle(1, '\n');
    needle.append(starts);
    const auto at = whole.find(needle) + 1;
    const auto end = whole.find('\n', at) + 1;
    return whole.substr(0, at) + with + whole.substr(end);
}

const damage_case damage_cases[] = {
    {"CutMidLine", [](const std::string& w) { return w.substr(0, w.find("c=333") + 3); }, {"a", "b"}, "cut short"},
    {"CutAtLineEnd",
     [](const std::string& w) { return w.substr(0, w.find("end ")); },
     {"a", "b", "c"},
     "end line missing"},
    {"ValueChanged",
     [](const std::string& w) { return replace_line(w, "b=", "b=23 #" + w.substr(w.find("b=22 #") + 6, 9)); },
     {"a", "c"},
     "check does not match"},
    {"LineOfGarbageBytes",
     [](const std::string& w) { return replace_line(w, "b=", std::string("\xff\xfe\0\x01zz=\x80", 8) + "\n"); },
     {"a", "c"},
     "line 3"},
    {"AllGarbage",
     [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0\xff\xff=7\n\0", 16); },
     {},
     "no format line"},
    {"HugeNumber",
     [](const std::string& w) { return replace_line(w, "b=", checked("b=99999999999")); },
     {"a", "c"},
     "32-bit"},
    {"NotANumber", [](const std::string& w) { return replace_line(w, "b=", checked("b=2x")); }, {"a", "c"}, "32-bit"},
    {"BadKey",
     [](const std::string& w) { return replace_line(w, "b=", checked("\xc0\xaf=1")); },
     {"a", "c"},
     "bad key"},
    {"NoFormatLine",
     [](const std::string& w) { return w.substr(w.find('\n') + 1); },
     {"a", "b", "c"},
     "no format line"},
    {"EmptyFile", [](const std::string&) { return std::string(); }, {}, "empty file"},
    {"LineLost",
     [](const std::string& w) { return replace_line(w, "b=", ""); },
     {"a", "c"},
     "counts 3 values, found 2"},
    // Each line whole, but which of the two is the value? Neither: the backup's, or the default.
    {"KeyRepeated", [](const std::string& w) { return replace_line(w, "c=", checked("b=99")); }, {"a"}, "key repeated"},
    {"JunkAfterEnd", [](const std::string& w) { return w + "trailing"; }, {"a", "b", "c"}, "after the end line"},
    {"MegabytesOfJunk",
     [](const std::string& w) { return w.substr(0, w.find("end ")) + std::string(3 << 20, 'x'); },
     {"a", "b", "c"},
     "too large"},
};

class StoreDamage : public StoreTest, public ::testing::WithParamInterface<damage_case> {};

// Each damage read twice: from the file alone (its sound lines kept, defaults for the rest),
// then with the backup of the last write beside it, which gives back every damaged line.
TEST_P(StoreDamage, KeepsReadableLinesLogsAndKeepsACopy) {
    const damage_case& c = GetParam();
    for (const bool with_backup : {false, true}) {
        SCOPED_TRACE(with_backup ? "with the backup" : "the file alone");
        // Both halves start from an empty folder; a copy left by the first would push the second's
        // to another number than damaged-1.
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            // Leaving the block saves the three values to the file and to its backup.
            settings_store s;
            s.open(dir);
            s.set_int("a", 1);
            s.set_int("b", 22);
            s.set_int("c", 333);
        }
        if (!with_backup) fs::remove(file() + ".backup");
        const std::string damaged = c.damage(slurp(file()));
        spit(file(), damaged);

        settings_store s;
        {
            log_capture log;
            ASSERT_TRUE(s.open(dir));
            // One line per start however many faults the file has; the reason and the copy's name
            // are all in it.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains("damaged")) << log.lines()[0];
            EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
            EXPECT_TRUE(log.contains("settings.txt.damaged-1")) << log.lines()[0];
            // The backup is mentioned only if it had something to give: with a and c kept it
            // restores b, while a file cut before its end line still has all three.
            EXPECT_EQ(log.contains("recovered from the backup"), with_backup && c.kept.size() < 3) << log.lines()[0];
        }
        const std::map<std::string, int> whole{{"a", 1}, {"b", 22}, {"c", 333}};
        for (const auto& [key, value] : whole) {
            if (with_backup || c.kept.count(key)) {
                // The default of -1 is none of the saved values, so it shows plainly that a key is
                // missing.
                EXPECT_EQ(s.get_int(key, -1), value) << key;
            } else {
                EXPECT_EQ(s.get_int(key, -1), -1) << key;
            }
        }
        // The copy holds the damaged bytes exactly, not a repaired version.
        EXPECT_EQ(slurp(file() + ".damaged-1"), damaged);

        // The next write makes a whole file again and leaves the copy alone.
        EXPECT_TRUE(s.set_int("d", 4));
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(slurp(file() + ".damaged-1"), damaged);
        settings_store again;
        log_capture log;
        again.open(dir);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(again.get_int("d", 0), 4);
    }
}

// Names each case by its own name instead of a number; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(StoreDamageCases, StoreDamage, ::testing::ValuesIn(damage_cases),
                         [](const auto& p) { return std::string(p.param.name); });

using StoreDamageCopies = StoreTest;

// A damaged file is taken aside as it is, however large, without being read whole or copied:
// its copy is the same file under the copy's name.
TEST_F(StoreDamageCopies, ADamagedFileIsKeptAsItIsWithoutBeingCopied) {
    spit(file(), "chromafall settings 1\n" + std::string(8u << 20, 'x'));
    // Gives 0 for a file that is not there. The number is taken before open, since afterwards the
    // file has left its old name; the same number under the copy's name proves a rename, as a copy
    // would be a new file.
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t damaged = inode(file());
    settings_store s;
    log_capture log;
    s.open(dir);
    EXPECT_TRUE(log.contains("damaged file kept as")) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(inode(file() + ".damaged-1"), damaged);
    // The format line is 21 characters and a newline, 22 bytes, ahead of the 8 MiB of filler.
    EXPECT_EQ(fs::file_size(file() + ".damaged-1"), (8u << 20) + 22);
    EXPECT_FALSE(fs::exists(file() + ".damaged-1.tmp"));
}

TEST_F(StoreDamageCopies, RepeatedDamageKeepsThreeNumberedCopies) {
    for (int i = 1; i <= 10; ++i) {
        // Each round overwrites whatever the store before left, so every start finds new damage
        // with text of its own.
        spit(file(), std::string("broken ").append(std::to_string(i)));
        settings_store s;
        log_capture log;
        s.open(dir);
        ASSERT_EQ(log.lines().size(), 1u);
    }
    std::set<std::string> copies;
    for (int n = 1; n <= 3; ++n) copies.insert(slurp(file() + ".damaged-" + std::to_string(n)));
    EXPECT_FALSE(fs::exists(file() + ".damaged-4"));
    // A missing copy would read as an empty string; three different texts, with the newest among
    // them and the first gone, show that old copies give way to new ones.
    EXPECT_EQ(copies.size(), 3u);
    EXPECT_TRUE(copies.count(std::string("broken 10")));
    EXPECT_FALSE(copies.count("broken 1"));
}

TEST_F(StoreDamageCopies, ADamagedFileIsWrittenAgainWholeSoTheNextStartFindsNoDamage) {
    {
        settings_store s;
        s.open(dir);
        s.set_int("money", 40);
        s.set_int("score_max", 900);
    }
    std::string text = slurp(file());
    // The length stays the same and the check is still the one for 40, so the line no longer
    // matches it.
    text.replace(text.find("money=40"), 8, "money=41");  // a flipped bit
    spit(file(), text);
    {
        settings_store s;
        log_capture log;
        s.open(dir);
        EXPECT_TRUE(log.contains("damaged"));
        EXPECT_EQ(s.get_int("score_max", 0), 900);
        EXPECT_EQ(s.get_int("money", 0), 40) << "the flipped line comes back from the backup";
    }
    settings_store again;
    log_capture log;
    again.open(dir);
    // Silence shows that the store before had written the file whole again, though no value was
    // set in it. Otherwise each start would report the same damage and use up another copy.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_EQ(again.get_int("score_max", 0), 900);
    EXPECT_FALSE(fs::exists(file() + ".damaged-2"));
}

TEST_F(StoreDamageCopies, ADamagedFileThatCannotBeCopiedIsNotOverwrittenUntilItIs) {
    const std::string damaged = "chromafall settings 1\nmoney=40 #00000000\n";
    spit(file(), damaged);
    // A folder with something in it stands at each of the three copy names, so the damaged file
    // can be moved to none of them.
    for (int n = 1; n <= 3; ++n) fs::create_directories(file() + ".damaged-" + std::to_string(n) + "/x");
    settings_store s;
    log_capture log;
    s.open(dir);
    EXPECT_TRUE(log.contains("could not keep a copy"));

    s.set_int("money", 50);
    // Saving would destroy the only version of the damaged file, so the flush fails and the file
    // stays as it was.
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log.contains("could not be copied"));
    EXPECT_EQ(slurp(file()), damaged);

    // Frees one name. The next save tries the copy again, finds the second name usable and only
    // then writes the file.
    fs::remove_all(file() + ".damaged-2");
    log.clear();
    s.set_int("money", 60);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(log.contains("damaged file kept as " + file() + ".damaged-2"));
    EXPECT_EQ(slurp(file() + ".damaged-2"), damaged);
    settings_store again;
    again.open(dir);
    EXPECT_EQ(again.get_int("money", 0), 60);
}

TEST_F(StoreDamageCopies, AFileOfANewerVersionIsLeftAsItIsAndNothingIsSaved) {
    const std::string newer = "chromafall settings 7\nsomething new\nend 1 #00000000\n";
    spit(file(), newer);
    settings_store s;
    log_capture log;
    s.open(dir);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("newer version"));
    s.set_int("money", 5);
    EXPECT_EQ(s.get_int("money", 0), 5) << "kept in memory for this run";
    EXPECT_EQ(slurp(file()), newer);
    // A higher number in the format line is not damage: no copy is made and the file is not moved.
    EXPECT_FALSE(fs::exists(file() + ".damaged-1"));
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
}

using StoreFailure = StoreTest;

TEST_F(StoreFailure, UnusableDirectoryLogsAndKeepsValuesInMemory) {
    // A plain file cannot have a folder below it, so open fails for root as well.
    spit(dir + "/plain-file", "x");
    settings_store s;
    log_capture log;
    EXPECT_FALSE(s.open(dir + "/plain-file/save"));
    EXPECT_TRUE(log.contains("cannot use directory"));
    // False means that the value will not be saved; it is still taken into memory, as the next
    // line shows.
    EXPECT_FALSE(s.set_int("gold", 5));
    EXPECT_EQ(s.get_int("gold", 0), 5);
    EXPECT_TRUE(log.contains("not opened"));
}

TEST_F(StoreFailure, DirectoryRemovedAfterOpenFailsThenRecovers) {
    const std::string save = dir + "/save";
    settings_store s;
    ASSERT_TRUE(s.open(save));
    fs::remove_all(save);
    log_capture log;
    // Setting a value only hands it to the writer, so the missing folder is not noticed until a
    // write is tried; flush waits for that and reports it.
    EXPECT_TRUE(s.set_int("gold", 5)) << "not known yet";
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log.contains("cannot save"));
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(s.get_int("gold", 0), 5);

    // Every coin tries again; the failure was told once.
    for (int gold = 6; gold <= 40; ++gold) EXPECT_FALSE(s.set_int("gold", gold));
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(log.lines().size(), 1u) << log.lines().back();
    EXPECT_EQ(s.get_int("gold", 0), 40);

    // Back again: the next change is saved by the writer, without a flush.
    fs::create_directory(save);
    s.set_int("gold", 41);
    ASSERT_TRUE(saved_by_writer(s));
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(log.contains("saved again"));
    EXPECT_EQ(log.lines().size(), 2u);
    // Lists the subfolder in use here, as entries() looks only at the test's top folder. No
    // temporary may be left from the failed tries.
    EXPECT_EQ((std::set<std::string>{"settings.txt", "settings.txt.backup"}), [&] {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(save)) out.insert(e.path().filename().string());
        return out;
    }());
    settings_store other;
    other.open(save);
    EXPECT_EQ(other.get_int("gold", 0), 41);
}

// A failed write is not left for the next change to try: the writer tries again by itself, and
// says so when it has saved again.
TEST_F(StoreFailure, AFailedWriteIsTriedAgainByItself) {
    const std::string save = dir + "/save";
    settings_store s;
    ASSERT_TRUE(s.open(save));
    fs::remove_all(save);
    log_capture log;
    s.set_int("gold", 5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // last_error() is polled because the failure happens in the writer at a time of its own
    // choosing; the folder must not come back before it has.
    while (s.last_error().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(s.last_error().empty());
    // pump() runs before each look at the log, on the thread that captures it.
    s.pump();
    EXPECT_TRUE(log.contains("cannot save"));
    fs::create_directory(save);  // no change after this: only a retry can save it
    ASSERT_TRUE(saved_by_writer(s));
    s.pump();
    EXPECT_TRUE(log.contains("saved again"));
    EXPECT_EQ(s.last_error(), "");
    settings_store other;
    other.open(save);
    EXPECT_EQ(other.get_int("gold", 0), 5);
}

TEST_F(StoreFailure, ReadOnlyDirectoryFailsWithoutLeavingATemporary) {
    // Permissions do not bind root; the process's own proc directory refuses new files to all.
    const bool root = geteuid() == 0;
    const std::string target = root ? "/proc/self" : dir;
    settings_store s;
    ASSERT_TRUE(s.open(target));
    if (!root) {
        // A first save while the folder is writable puts the file and its backup there, so the
        // later check can tell that the failed save added and removed nothing.
        ASSERT_TRUE(s.set_int("a", 1));
        ASSERT_TRUE(s.flush());
        // Without write permission on the folder no temporary can be created in it, though the
        // existing files remain readable.
        chmod(dir.c_str(), 0555);
    }
    log_capture log;
    s.set_int("a", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log.contains("cannot save"));
    EXPECT_EQ(s.get_int("a", 0), 2);
    EXPECT_FALSE(fs::exists(target + "/settings.txt.tmp"));
    if (!root) {
        EXPECT_EQ(entries(), (std::set<std::string>{"settings.txt", "settings.txt.backup"}));
    }
}

TEST_F(StoreFailure, InvalidKeysAreRefusedAndNothingIsWritten) {
    settings_store s;
    // The keys below would break the line format or are not valid UTF-8: they hold the separator,
    // a line break or a zero byte, equal the end line's word, or begin with # or a space. The last
    // is 201 characters long.
    s.open(dir);
    for (const std::string& key : std::vector<std::string>{"", "a=b", "a\nb", "a\rb", std::string("a\0b", 3), "end",
                                                           "#x", " x", "\xff", "\xed\xa0\x80", std::string(201, 'k')}) {
        log_capture log;
        EXPECT_FALSE(s.set_int(key, 1)) << key;
        EXPECT_TRUE(log.contains("invalid key"));
        // A refused key is not even kept in memory, unlike a good key whose folder cannot be used.
        EXPECT_FALSE(s.has_key(key));
    }
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(file()));
}

// Values the game cannot produce read as damaged lines: the backup's value if it has one in
// range, the default otherwise.
TEST_F(StoreDamageCopies, AValueOutsideItsRangeIsADamagedLine) {
    struct range_case {
        const char* saved;
        bool backup_holds_41;
        int expected;
    };
    // The ends of the range belong to it: 0 and 1000 are taken, -5 and 1001 refused. In the last
    // case the file's own 0 must win over the 41 in the backup.
    for (const range_case c :
         {range_case{"money=-5", false, -1}, range_case{"money=-5", true, 41}, range_case{"money=1001", false, -1},
          range_case{"money=1000", false, 1000}, range_case{"money=0", true, 0}}) {
        SCOPED_TRACE(std::string(c.saved) + (c.backup_holds_41 ? " with a backup" : ""));
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            settings_store s;
            s.open(dir);
            s.set_int("money", 41);
            s.set_int("other", -5);
        }
        if (!c.backup_holds_41) fs::remove(file() + ".backup");
        const std::string whole = slurp(file());
        // The check is made to fit the new value, so nothing but the range can refuse the line.
        spit(file(), replace_line(whole, "money=", checked(c.saved)));
        settings_store s;
        // Set before open, because the range is applied while the file is read.
        s.set_range("money", 0, 1000);
        log_capture log;
        s.open(dir);
        // Derived from the expected value: -1 is the default and 41 the backup's, so either means
        // that the file's value was refused.
        const bool inside = c.expected != -1 && c.expected != 41;
        EXPECT_EQ(log.contains("outside 0..1000"), !inside) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_EQ(fs::exists(file() + ".damaged-1"), !inside);
        EXPECT_EQ(s.get_int("money", -1), c.expected);
        EXPECT_EQ(s.get_int("other", 0), -5) << "keys without a range take any value";
    }
}

TEST_F(StoreDamageCopies, AFileGoneIsRecoveredFromItsBackup) {
    {
        settings_store s;
        s.open(dir);
        s.set_int("money", 77);
        s.set_int("player2", 1);
    }
    fs::remove(file());
    {
        settings_store s;
        log_capture log;
        s.open(dir);
        // The count is that of the values the backup gave back, here money and player2.
        EXPECT_TRUE(log.contains("is missing; 2 recovered from the backup")) << log.lines()[0];
        EXPECT_EQ(s.get_int("money", 0), 77);
        EXPECT_EQ(s.get_int("player2", 0), 1);
    }
    settings_store again;
    log_capture log;
    again.open(dir);
    EXPECT_TRUE(log.lines().empty()) << "written again whole";
    EXPECT_EQ(again.get_int("money", 0), 77);
}

// Two games on one folder: the second reads what the first saved and saves nothing, so they
// never fight over the file; once the first is gone (even killed) the folder is free again.
TEST_F(StoreFailure, AFolderAnotherGameHasOpenIsReadButNotWritten) {
    {
        settings_store s;
        s.open(dir);
        s.set_int("money", 30);
    }
    // ready tells the parent that the child has the folder open and has saved; hold keeps the
    // child alive with the folder open.
    int ready[2], hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        settings_store s;
        s.open(dir);
        s.set_int("money", 31);
        s.flush();
        char c = 'r';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        // Nobody writes to hold, and its write end stays open in both processes, so this read
        // blocks until the child is killed.
        if (read(hold[0], &c, 1) < 0) _exit(1);  // until the parent has looked, or forever
        _exit(0);
    }
    char c = 0;
    // Waiting for the byte fixes the order: without it the parent could open the folder first and
    // be the one allowed to write.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const std::string saved = slurp(file());
    {
        settings_store second;
        log_capture log;
        ASSERT_TRUE(second.open(dir));
        EXPECT_TRUE(log.contains("in use by another game")) << log.lines()[0];
        EXPECT_TRUE(second.in_use_elsewhere());
        // 31 was saved by the child, so the folder's current file is read even though it is in
        // use.
        EXPECT_EQ(second.get_int("money", 0), 31);
        EXPECT_FALSE(second.set_int("money", 99));
        EXPECT_FALSE(second.flush());
        EXPECT_EQ(second.get_int("money", 0), 99) << "kept in memory for this run";
    }
    EXPECT_EQ(slurp(file()), saved);
    kill(child, SIGKILL);
    int status = 0;
    // The process has to be gone for its hold on the folder to end, so this comes before the next
    // open.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int fd : {ready[0], ready[1], hold[0], hold[1]}) close(fd);

    settings_store after;
    log_capture log;
    after.open(dir);
    EXPECT_FALSE(after.in_use_elsewhere());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(after.set_int("money", 32));
    EXPECT_TRUE(after.flush());
}

// A replay's scratch: its changes are read back meanwhile, never saved, and forgotten after.
TEST_F(StoreWriter, ChangesInAScratchAreNeverSavedAndAreForgottenAfter) {
    settings_store s;
    s.open(dir);
    s.set_int("money", 40);
    ASSERT_TRUE(s.flush());
    const std::string saved = slurp(file());
    s.begin_scratch();
    EXPECT_TRUE(s.set_int("money", 90));
    EXPECT_TRUE(s.set_int("score_max", 7));
    EXPECT_EQ(s.get_int("money", 0), 90);
    // Scratch changes do not count as pending, so the flush succeeds without writing and writes()
    // stays at 1.
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.flush());
    s.end_scratch();
    // The end brings back the value from before the scratch and drops the key that was new in it.
    EXPECT_EQ(s.get_int("money", 0), 40);
    EXPECT_FALSE(s.has_key("score_max"));
    EXPECT_EQ(slurp(file()), saved);
    EXPECT_EQ(s.writes(), 1u);
}

TEST_F(StoreFailure, TheFileWriterSavesTheLatestTextAndTellsFailures) {
    file_writer w;
    const std::string path = dir + "/records.txt";
    // The writer may skip texts overtaken by a later one for the same path; only the last must be
    // there after the flush.
    for (int i = 0; i < 20; ++i) w.write(path, "version " + std::to_string(i));
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(slurp(path), "version 19");
    EXPECT_EQ(w.take_errors(), "");
    w.write(dir + "/no/such/folder/records.txt", "x");
    EXPECT_FALSE(w.flush());
    EXPECT_NE(w.take_errors().find("no/such/folder"), std::string::npos);
    // Nothing new was handed over, yet the flush fails again: the unsaved text is still held,
    // which lets the flush after the folder is made save it.
    EXPECT_FALSE(w.flush()) << "still not saved: a file that failed is never taken as saved";
    // Once it can be written, the next flush tries it again and it is there.
    fs::create_directories(dir + "/no/such/folder");
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(slurp(dir + "/no/such/folder/records.txt"), "x");
}

}  // namespace

// What lies at a saved file's names is never written through and never waited on: a link at a
// temporary's or a copy's name is replaced, not followed (its target outside stays as it was),
// and a named pipe in place of the file is refused with a message instead of hanging the start,
// and left there: saving then fails instead of replacing it.
TEST_F(StoreFailure, LinksAreNeverWrittenThroughAndPipesNeverWaitedOn) {
    const std::string save = dir + "/save", outside = dir + "/outside.txt";
    fs::create_directory(save);
    const std::string settings = save + "/settings.txt";
    // Puts a link to the outside file at the given name, removing what was there. The outside text
    // is written afresh each time, so every later check starts from a known state.
    auto plant = [&](const std::string& link) {
        spit(outside, "not the game's");
        fs::remove(link);
        fs::create_symlink(outside, link);
    };
    {
        // Planted while the game runs: the writer's temporaries, the records' too.
        settings_store s;
        s.open(save);
        // Planted after open, as opening drops leftover temporaries and would take the link away
        // before the save met it.
        plant(settings + ".tmp");
        s.set_int("gold", 7);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(slurp(outside), "not the game's");
        plant(settings + ".backup.tmp");
        s.set_int("gold", 8);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(slurp(outside), "not the game's");
        plant(save + "/records.txt.tmp");
        file_writer w;
        w.write(save + "/records.txt", "history");
        EXPECT_TRUE(w.flush());
        EXPECT_EQ(slurp(save + "/records.txt"), "history");
        EXPECT_EQ(slurp(outside), "not the game's");
    }
    // The oldest copy of a damaged file, the one the next copy reuses, is a link.
    spit(settings + ".damaged-1", "a");
    spit(settings + ".damaged-2", "b");
    plant(settings + ".damaged-3");
    // Sets the link's target a day back, so that seen through the link the third copy is the
    // oldest and its name is the next to be reused.
    fs::last_write_time(outside, fs::file_time_type::clock::now() - std::chrono::hours(24));
    spit(settings, "chromafall settings 1\ngarbage\n");
    {
        log_capture log;
        settings_store s;
        s.open(save);
        EXPECT_TRUE(log.contains("kept as " + settings + ".damaged-3"));
    }
    EXPECT_EQ(slurp(outside), "not the game's");
    // The name now leads to the damaged text while the outside file kept its own, so the link was
    // replaced.
    EXPECT_EQ(slurp(settings + ".damaged-3"), "chromafall settings 1\ngarbage\n");

    fs::remove(settings);
    // Opening a named pipe for reading normally blocks until someone opens it for writing, and
    // nobody does here; a plain read would hang the test.
    ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    log_capture log;
    settings_store s;
    EXPECT_TRUE(s.open(save));  // returns: nothing waits for a writer on the pipe
    EXPECT_TRUE(log.contains("named pipe"));
    s.set_int("gold", 9);
    EXPECT_FALSE(s.flush()) << "the pipe is left as it is";
    // symlink_status looks at the entry itself without following a link, so it must still be the
    // pipe.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(settings)));
    bool cut = false;
    std::string error;
    // The reader refuses a folder in the same way, with a message that says what it found.
    EXPECT_FALSE(safe_file::read(save, 100, cut, error));
    EXPECT_EQ(error, "it is a directory, not a regular file; left as it is");
    safe_file::take_non_files();
}
