// The updater's fail-closed core: signature checks against vectors that
// Debian's minisign makes while the test runs, the manifest rules, the
// installer's all-or-nothing replacement, and fetching with progress from a
// server on 127.0.0.1.
#include "minisign.h"
#include "update_fetch.h"
#include "update_install.h"
#include "update_manifest.h"

#include "base64.h"
#include "../support/files.h"
#include "../support/temp_dir.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstddef>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace morvanith::shell::plugins;
using morvanith::test_support::TempDir;

namespace {

using morvanith::test_support::read_file;
using morvanith::test_support::write_file;

// Runs a shell command quietly and expects exit status 0. ASSERT macros need a function returning
// void, and a failure leaves only this function, not its caller.
void run(const std::string& command) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// Two key pairs and a package, made fresh with minisign for each test.
class Signed : public ::testing::Test {
 protected:
  // Makes the keys first, then the package, and last the parsed key the tests compare against. -W
  // creates a key pair without a password, so minisign never stops to ask for one.
  void SetUp() override {
    for (const char* name : {"trusted", "other"}) {
      run(std::string(MINISIGN) + " -G -W -p " + dir / (std::string(name) + ".pub") + " -s " +
          dir / (std::string(name) + ".key"));
    }
    // A program of this machine that answers --version, made larger so the
    // signature covers more than one read.
    package = read_file(FAKE_RELEASE) + std::string(100000, 'x');
    // The bytes added after the ELF file's end are not loaded when it runs, so the package still
    // starts and answers --version.
    write_file(dir / "package", package);
    // The whole public key file, comment line included, is wrapped in Base64 once more; this is
    // the form parse_public_key is given.
    trusted_b64 = base64_encode(read_file(dir / "trusted.pub"));
    auto key = minisign::parse_public_key(trusted_b64);
    ASSERT_TRUE(key);
    trusted = *key;
  }

  // Signs the package (or `file`); `flags` picks the form ("" prehashed,
  // "-l" legacy), `comment` the trusted comment.
  std::string sign(const std::string& key_name, const std::string& flags = "",
                   const std::string& comment = release_comment, const std::string& file = "package") {
    // The name holds the key and the flags, for example package.trusted-l.minisig, so different
    // forms do not share a file. Signing again with the same pair overwrites the file, which is
    // harmless because its text is returned at once.
    const std::string sig = dir / (file + "." + key_name + flags + ".minisig");
    run(std::string(MINISIGN) + " -S " + flags + " -s " + dir / (key_name + ".key") + " -m " + dir / file + " -x " +
        sig + " -t '" + comment + "'");
    return read_file(sig);
  }

  // The comment releases are signed with: product, version, platform.
  static inline const std::string release_comment = "morvanith 0.1.7 " + updates::platform_key();

  // Declared first, so the folder exists before the other members are set up and is removed after
  // they are gone.
  TempDir dir{"morvanith-updater"};
  const std::string this_machine = updates::platform_key();
  std::string package;
  std::string trusted_b64;
  minisign::PublicKey trusted;
};

// Splits at newlines and drops them. In a minisign signature, index 1 is the Base64 signature
// record and index 2 the trusted comment.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

// Ends every line with a newline, so joining the result of lines() restores a text that ended with
// one.
std::string join(const std::vector<std::string>& ls) {
  std::string out;
  for (const auto& l : ls) out += l + "\n";
  return out;
}

}  // namespace

TEST_F(Signed, BothSignatureFormsOfTheTrustedKeyPassWithTheirTrustedComment) {
  // An empty flag string gives the prehashed form and -l the legacy form; verify has to tell them
  // apart from the signature itself.
  for (const char* flags : {"", "-l"}) {
    auto verdict = minisign::verify(trusted, sign("trusted", flags), package);
    EXPECT_TRUE(verdict.ok) << flags << ": " << verdict.why;
    // The comment is part of the result because later steps read the version and platform from it.
    EXPECT_EQ(verdict.trusted_comment, release_comment);
    // And as the manifest carries it.
    EXPECT_TRUE(minisign::verify_base64(trusted, base64_encode(sign("trusted", flags)), package).ok) << flags;
  }
}

TEST_F(Signed, EveryAlteredOrForeignSignatureIsRefused) {
  const std::string good = sign("trusted");
  const std::string good_legacy = sign("trusted", "-l");
  const std::string foreign = sign("other");

  // The other key's signature carrying the trusted key id: the key id check
  // passes, the signature itself must not.
  auto forged_lines = lines(foreign);
  {
    // The decoded record holds two algorithm bytes, eight bytes of key id and then the signature.
    auto record = *base64_decode(forged_lines[1]);
    // Overwrites only bytes 2 to 9. The signature bytes are still the other key's, so the case
    // gets past the id comparison and has to fail in the cryptographic check.
    record.replace(2, 8, reinterpret_cast<const char*>(trusted.key_id.data()), 8);
    forged_lines[1] = base64_encode(record);
  }
  auto comment_changed = lines(good);
  // Only the comment text changes. The fourth line, which signs the signature together with the
  // comment, stays the same and no longer fits.
  comment_changed[2] = "trusted comment: version 9.9.9";
  // A prehashed signature relabelled legacy (and the reverse) no longer matches.
  auto relabelled = lines(good);
  {
    auto record = *base64_decode(relabelled[1]);
    // The algorithm bytes are "ED" for prehashed and "Ed" for legacy, so this single byte changes
    // how the signature would be checked.
    record[1] = 'd';
    relabelled[1] = base64_encode(record);
  }
  std::string changed_package = package;
  // Flips one bit in the middle and keeps the length, so a check of size or of the two ends would
  // not notice.
  changed_package[changed_package.size() / 2] ^= 1;

  // why is a part of the expected reason. Comparing it shows that a case failed at the intended
  // check and not at an earlier one.
  struct Case {
    const char* name;
    std::string signature;
    std::string data;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"signed with another key", foreign, package, "not with the trusted key"},
      {"another key's signature under the trusted key id", join(forged_lines), package, "does not match the package"},
      {"trusted comment changed", join(comment_changed), package, "trusted comment"},
      {"prehashed signature relabelled legacy", join(relabelled), package, "does not match the package"},
      {"package changed (prehashed)", good, changed_package, "does not match the package"},
      {"package changed (legacy)", good_legacy, changed_package, "does not match the package"},
      {"package cut short", good, package.substr(0, package.size() - 1), "does not match the package"},
      {"no signature", "", package, "not a minisign signature"},
      {"a public key where the signature belongs", read_file(dir / "trusted.pub"), package, "not a minisign signature"},
  };
  for (const auto& c : cases) {
    auto verdict = minisign::verify(trusted, c.signature, c.data);
    EXPECT_FALSE(verdict.ok) << c.name;
    EXPECT_NE(verdict.why.find(c.why), std::string::npos) << c.name << ": " << verdict.why;
  }
}

TEST_F(Signed, KeysThatDoNotParseAreRefusedNotGuessed) {
  std::string why;
  // The shape of the configured key of the reference build: Base64, but no key file inside.
  EXPECT_FALSE(
      minisign::parse_public_key("q7Lm2Xr9Tb4Vw8Nc1Hy6Pd3Kf5Gs0Jz7Qa2Ue9Wo4Ri8Yt1Sl6Mn3Bv5Cx0Dk7Fh2Ej9Ag4Iu8Op1Zw6Hq3Lr"
                                 "5Ns0Pt7Vu2Wy9Xz4Ya8Bc1Cd6De3"
                                 "Ef5Fg0Gh7Hi2Ij9Jk4Kl8Lm1Mn6No3Op5Pq0Qr7",
                                 &why));
  // The refusal has to come with a reason, not just an empty result.
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(minisign::parse_public_key("", &why));
  EXPECT_FALSE(minisign::parse_public_key("not base64!", &why));
  // The bare key line is taken as well as the whole file.
  auto bare = minisign::parse_public_key(base64_encode(lines(read_file(dir / "trusted.pub"))[1]));
  // Index 1 of the public key file is the key without its comment line; it must give the same key
  // bytes as the full file.
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->key, trusted.key);
  // The key id reads as minisign prints it: upper-case hex, no leading zeros
  // (one fresh key in sixteen has a zero first digit).
  EXPECT_NE(read_file(dir / "trusted.pub").find(minisign::key_id_text(trusted.key_id)), std::string::npos);
  // The eight bytes are read from last to first: 0A 8C 51 1D 90 78 A1 F3. Dropping the leading
  // zero leaves 15 digits, A8C511D9078A1F3.
  EXPECT_EQ(minisign::key_id_text({0xF3, 0xA1, 0x78, 0x90, 0x1D, 0x51, 0x8C, 0x0A}), "A8C511D9078A1F3");
  // Here the last byte is 0x16, so nothing is dropped and all 16 digits remain.
  EXPECT_EQ(minisign::key_id_text({0x57, 0x79, 0x27, 0x59, 0xBC, 0x17, 0x37, 0x16}), "163717BC59277957");
  EXPECT_EQ(minisign::key_id_text({0, 0, 0, 0, 0, 0, 0, 0}), "0");
}

// Goes through install_package as a whole: refused packages first, with the old program checked
// after each, then one accepted package over that same program.
TEST_F(Signed, InstallReplacesTheProgramOnlyWithAVerifiedPackage) {
  const std::string target = dir / "bin/morvanith";
  fs::create_directories(dir / "bin");
  const std::string old_program = "old program bytes";
  write_file(target, old_program);
  ::chmod(target.c_str(), 0755);

  std::string changed = package;
  // Byte 10 lies in the unused padding of the ELF identification, so the header still looks right
  // and the signature has to catch the change.
  changed[10] ^= 1;
  const struct {
    const char* name;
    std::string data;
    std::string signature;
  } refused[] = {
      {"foreign signature", package, base64_encode(sign("other"))},
      {"tampered package", changed, base64_encode(sign("trusted"))},
      {"no signature", package, ""},
      {"signature not Base64", package, sign("trusted")},
  };
  for (const auto& r : refused) {
    std::string failure =
        updates::install_package(target, r.data, r.signature, trusted, "0.1.7", "0.1.6", "morvanith", this_machine);
    // An empty string means success for install_package, so looking for "refused" checks both that
    // it failed and in what way.
    EXPECT_NE(failure.find("refused"), std::string::npos) << r.name << ": " << failure;
    EXPECT_EQ(read_file(target), old_program) << r.name;
    // One entry in the folder means only the program itself is there and no temporary copy was
    // left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "bin"), fs::directory_iterator{}), 1) << r.name;
  }

  // The signature is in the legacy form here, so installing is covered for that form as well as
  // verification.
  EXPECT_EQ(updates::install_package(target, package, base64_encode(sign("trusted", "-l")), trusted, "0.1.7", "0.1.6",
                                     "morvanith", this_machine),
            "");
  EXPECT_EQ(read_file(target), package);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask 07777 also takes in the set-uid, set-gid and sticky bits. The new file must have
  // exactly the old program's mode, or it might no longer be executable.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "bin"), fs::directory_iterator{}), 1);
}

TEST_F(Signed, TheReleaseVersionIsTheSignedOneAndMustBeNewerThanTheRunningOne) {
  // The manifest is not signed: it can call any validly signed package
  // newer. Only the version in the signed trusted comment counts.
  const std::string here = this_machine;
  // One release as signed and as offered. The running version is 0.1.6 in all cases.
  struct Case {
    const char* name;
    std::string comment;             // the trusted comment the release was signed with
    const char* offered;             // the manifest's version
    std::optional<std::string> why;  // none: accepted
  };
  // Two separate rules are at work. 0.1.5 offered as 0.1.9 fails because the signed and offered
  // versions differ; 0.1.5 offered as 0.1.5 agrees but fails because it is not above 0.1.6.
  const std::vector<Case> cases = {
      {"an old release offered as a new one", "morvanith 0.1.5 " + here, "0.1.9",
       "signed as version 0.1.5, but was offered as 0.1.9"},
      {"the running release offered as a new one", "morvanith 0.1.6 " + here, "0.1.7", "signed as version 0.1.6"},
      {"an old release, honestly named", "morvanith 0.1.5 " + here, "0.1.5",
       "0.1.5 is not newer than the running 0.1.6"},
      {"minisign's default comment, which names no version", "timestamp:1765000000\tfile:package\thashed", "0.1.7",
       "names no version"},
      {"another product's release under the same key", "other 0.1.7", "0.1.7", "names no version"},
      {"the product name alone", "morvanith", "0.1.7", "names no version"},
      // The platform binds the signature to the machines the file was built for.
      {"a release signed before platforms were named", "morvanith 0.1.7", "0.1.7", "names no platform"},
      {"a release for another platform", "morvanith 0.1.7 linux-aarch64", "0.1.7",
       "signed for linux-aarch64, and this machine is " + here},
      {"a release for another platform with notes", "morvanith 0.1.7 windows-x86_64 (bug fixes)", "0.1.7",
       "signed for windows-x86_64"},
      {"a newer release", "morvanith 0.1.7 " + here, "0.1.7", std::nullopt},
      {"a newer release with notes after the platform", "morvanith 0.2.0 " + here + " (bug fixes)", "0.2.0",
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Each comment is really signed with the trusted key, so the signature holds and only the
    // comment's content can lead to a refusal.
    const std::string signature = base64_encode(sign("trusted", "", c.comment));
    const std::string verdict =
        updates::accept_package(trusted, signature, package, c.offered, "0.1.6", "morvanith", this_machine);
    // A case without a reason has to give the empty string, which stands for acceptance.
    if (c.why) {
      EXPECT_NE(verdict.find(*c.why), std::string::npos) << c.name << ": " << verdict;
      EXPECT_EQ(verdict.rfind("the package was refused: ", 0), 0u) << c.name;
    } else {
      EXPECT_EQ(verdict, "") << c.name;
    }
  }
  // A valid signature is still checked first: the other key's never passes.
  EXPECT_NE(updates::accept_package(trusted, base64_encode(sign("other")), package, "0.1.7", "0.1.6", "morvanith",
                                    this_machine)
                .find("not with the trusted key"),
            std::string::npos);
}

// A signed file that is not a program for this machine, offered as a new
// release, would replace a working program with one that cannot start.
TEST_F(Signed, OnlyAProgramForThisMachineIsAccepted) {
  // Overwrites bytes in a copy of the valid package and keeps its length, so each patched case
  // differs from a good program in one header field only.
  auto patched = [&](std::size_t at, std::string bytes) {
    std::string p = package;
    p.replace(at, bytes.size(), bytes);
    return p;
  };
  // The two-byte strings are given an explicit length, because their zero byte would otherwise end
  // them early. ELF fields are little-endian here, so 28 00 reads as 0x28, which is the 40 in the
  // expected message.
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"a text file", "not a program at all\n", "not a program"},
      {"a shell script", "#!/bin/sh\necho morvanith 9.9.9\n", "not a program"},
      {"a 32-bit program", patched(EI_CLASS, std::string(1, ELFCLASS32)), "not a 64-bit program"},
      {"a big-endian program", patched(EI_DATA, std::string(1, ELFDATA2MSB)), "not a little-endian program"},
      {"a shared object's relocatable form", patched(offsetof(Elf64_Ehdr, e_type), std::string("\x01\x00", 2)),
       "not an executable program"},
      {"a program for another processor", patched(offsetof(Elf64_Ehdr, e_machine), std::string("\x28\x00", 2)),
       "another processor (ELF machine 40)"},
  };
  for (const auto& c : cases) {
    write_file(dir / "candidate", c.bytes);
    // Every candidate gets a valid signature and a fitting comment. That leaves the file's own
    // header as the only ground for refusal.
    const std::string signature = base64_encode(sign("trusted", "", release_comment, "candidate"));
    const std::string verdict =
        updates::accept_package(trusted, signature, c.bytes, "0.1.7", "0.1.6", "morvanith", this_machine);
    EXPECT_EQ(verdict.rfind("the package was refused: ", 0), 0u) << c.name << ": " << verdict;
    EXPECT_NE(verdict.find(c.why), std::string::npos) << c.name << ": " << verdict;
  }
  // The counterpart without a patch: the package passes even with 100,000 extra bytes at its end.
  EXPECT_EQ(updates::executable_problem(package), "");
}

// What passed every check on paper still has to start from where it lies
// before it takes the installed program's place.
TEST(Installer, ANewProgramThatCannotStartNeverReplacesTheInstalledOne) {
  TempDir dir("morvanith-install-probe");
  const std::string target = dir / "morvanith";
  const std::string release = read_file(FAKE_RELEASE);
  // replace_program receives this as a callback and uses it to try the new file before the swap.
  const auto probe = [](const fs::path& program) { return updates::program_answers_version(program, "morvanith"); };
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      // Killed by the loader or refused by the kernel, depending on where the cut falls.
      {"a program cut short", release.substr(0, release.size() / 2), ""},
      {"a program that answers nothing", read_file("/bin/true"), "did not answer its version"},
      {"a program that fails", read_file("/bin/false"), "ended with status 1"},
      {"not a program", "plain text", "could not be started"},
  };
  for (const auto& c : cases) {
    // Written anew for each case, so a wrong replacement in one does not affect the next.
    write_file(target, "old program");
    ::chmod(target.c_str(), 0755);
    const std::string failure = updates::replace_program(target, c.bytes, probe);
    EXPECT_NE(failure.find("cannot start on this machine, so the installed one stays"), std::string::npos)
        << c.name << ": " << failure;
    // The cut-off program has an empty why, and searching for an empty string always succeeds. For
    // that case only the general message above is checked.
    EXPECT_NE(failure.find(c.why), std::string::npos) << c.name << ": " << failure;
    EXPECT_EQ(read_file(target), "old program") << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1) << c.name;
  }
  // The last failed case left the old program in place, and this call replaces it, which shows the
  // probe also lets a good file through.
  EXPECT_EQ(updates::replace_program(target, release, probe), "");
  EXPECT_EQ(read_file(target), release);
}

TEST(Installer, OnlyAProgramTheUserOwnsAndMayWriteReplacesItself) {
  TempDir dir("morvanith-install-kind");
  // A stand-in for /usr: the package manager's tree, /usr/local excepted.
  const std::string tree = dir / "usr/";
  for (const char* folder : {"own", "locked", "usr/bin", "usr/local/bin"}) fs::create_directories(dir / folder);
  for (const char* file : {"own/morvanith", "locked/morvanith", "usr/bin/morvanith", "usr/local/bin/morvanith"})
    write_file(dir / file, "program");
  // A program path with the modes to set on it and on its folder before install_kind is asked.
  struct Case {
    const char* name;
    std::string program;
    mode_t file_mode;
    mode_t folder_mode;
    updates::InstallKind kind;
  };
  using K = updates::InstallKind;
  const std::vector<Case> cases = {
      {"a per-user copy", dir / "own/morvanith", 0755, 0755, K::kUserOwned},
      {"a read-only program file", dir / "own/morvanith", 0555, 0755, K::kSystemManaged},
      {"a program in a folder the user cannot write", dir / "locked/morvanith", 0755, 0555, K::kSystemManaged},
      {"no program at all", dir / "own/missing", 0755, 0755, K::kSystemManaged},
      // The package manager's own file, even where this user (root) could write it.
      {"the system's packaged copy", dir / "usr/bin/morvanith", 0755, 0755, K::kSystemManaged},
      {"a copy installed by hand under /usr/local", dir / "usr/local/bin/morvanith", 0755, 0755, K::kUserOwned},
  };
  for (const auto& c : cases) {
    const fs::path program = c.program;
    ::chmod(program.parent_path().c_str(), c.folder_mode);
    // The missing program has no file to change. A folder with mode 0555 can still be searched, so
    // this lookup works there; the folder gets 0755 back after the check so the temporary tree can
    // be deleted.
    if (fs::exists(program)) ::chmod(program.c_str(), c.file_mode);
    EXPECT_EQ(updates::install_kind(program, tree), c.kind) << c.name;
    ::chmod(program.parent_path().c_str(), 0755);
  }
}

TEST(Installer, AFailedReplacementLeavesTheProgramAndItsFolderAsTheyWere) {
  TempDir dir("morvanith-install");
  const std::string target = dir / "morvanith";
  write_file(target, "old");
  // The write fails part way (a file-size limit stands in for a full disk).
  {
    // Without this the signal would end the test program at the limit instead of letting the write
    // return an error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 64 KiB against the 1 MiB written below, so the failure comes after part of the new file is
    // already on disk. The hard limit is untouched and the old value can be restored.
    small.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The null probe leaves out the trial start, which these bytes could not pass anyway. The old
    // limit returns right after the call, before the checks, so it affects no other writes.
    std::string failure = updates::replace_program(target, std::string(1 << 20, 'n'), nullptr);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_NE(failure, "");
    EXPECT_EQ(read_file(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
  }
  // No program to replace, or a folder in its place.
  EXPECT_NE(updates::replace_program(dir / "missing", "new", nullptr), "");
  fs::create_directories(dir / "folder");
  EXPECT_NE(updates::replace_program(dir / "folder", "new", nullptr), "");
  // Empty content is refused too, since it would leave no program at all.
  EXPECT_NE(updates::replace_program(target, "", nullptr), "");
  EXPECT_EQ(read_file(target), "old");
}

TEST(Manifest, OffersOnlyStrictlyNewerVersionsOfThreeNumbers) {
  // The parts are compared as numbers: 0.1.10 is above 0.1.9, although as text it would sort
  // below. A version that is not exactly three numbers gives false on either side, so a malformed
  // one is never offered.
  const struct {
    const char* candidate;
    const char* current;
    bool newer;
  } cases[] = {
      {"0.1.10", "0.1.9", true},   {"0.1.7", "0.1.6", true},       {"1.0.0", "0.99.99", true},
      {"0.1.6", "0.1.6", false},   {"0.1.5", "0.1.6", false},      {"0.2", "0.1.6", false},
      {"v0.2.0", "0.1.6", false},  {"0.2.0-beta", "0.1.6", false}, {"0.2.0", "0.1", false},
      {"0.2.0.1", "0.1.6", false}, {"", "0.1.6", false},           {"0.2.x", "0.1.6", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(updates::is_newer_version(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
  }
}

TEST(Manifest, ReadsThePlatformEntryAndRefusesIncompleteOnes) {
  const std::string platform = updates::platform_key();
  // The key of the platform entry comes from platform_key(), so the test finds its entry on
  // whatever machine it runs.
  auto ok = updates::parse_manifest(R"({"version":"0.1.7","notes":"n","pub_date":"2026-12-01T00:00:00Z",
      "platforms":{")" + platform + R"(":{"url":"https://dl.example/m","signature":"c2ln"}}})",
                                    platform);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->version, "0.1.7");
  EXPECT_EQ(ok->url, "https://dl.example/m");
  EXPECT_EQ(ok->signature, "c2ln");
  // The texts go from broken JSON, through a wrong top-level type and a missing version, to an
  // entry for another platform and one without a signature.
  for (const std::string& bad : std::vector<std::string>{
           "not json",
           "[]",
           R"({"platforms":{}})",
           R"({"version":"0.1.7","platforms":{"windows-x86_64":{"url":"https://x/y","signature":"c2ln"}}})",
           R"({"version":"0.1.7","platforms":{")" + platform + R"(":{"url":"https://x/y"}}})",
       }) {
    std::string why;
    EXPECT_FALSE(updates::parse_manifest(bad, platform, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
}

TEST(Manifest, PlainHttpOnlyToTheLoopbackAddressAndOnlyInTestBuilds) {
  const struct {
    const char* url;
    bool release;
    bool test;
  } cases[] = {
      {"https://dl.example/desktop/latest.json", true, true},
      {"http://dl.example/desktop/latest.json", false, false},
      {"http://127.0.0.1:47814/desktop/latest.json", false, true},
      {"http://127.0.0.1/x", false, true},
      {"http://127.0.0.1.evil.example/x", false, false},
      {"http://127.0.0.1:80@evil.example/x", false, false},
      {"http://localhost:47814/x", false, false},
      {"https:///nohost", false, false},
      {"file:///usr/bin/morvanith", false, false},
      {"ftp://dl.example/x", false, false},
  };
  // Each URL is asked about in both modes, so a rule that loosens with the flag shows exactly
  // where it does.
  for (const auto& c : cases) {
    EXPECT_EQ(updates::url_allowed(c.url, false), c.release) << c.url;
    EXPECT_EQ(updates::url_allowed(c.url, true), c.test) << c.url << " (test build)";
  }
}

namespace {

// A small HTTP server on 127.0.0.1 with its own main loop thread.
class LocalServer {
 public:
  LocalServer() {
    context_ = g_main_context_new();
    // The server attaches its event sources to the thread's default context at this time. Pushing
    // a private context first makes them run in the loop thread below and not in the test's own
    // context.
    g_main_context_push_thread_default(context_);
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, &LocalServer::handle, this, nullptr);
    GError* err = nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    // Port 0 lets the system choose a free port; the real number is read back from the server's
    // URI a few lines later.
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    soup_server_listen(server_, address, static_cast<SoupServerListenOptions>(0), &err);
    g_object_unref(address);
    g_object_unref(loopback);
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    // Popping also releases this thread's hold on the context, so the new thread can take it over
    // and run the loop.
    g_main_context_pop_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      g_main_context_pop_thread_default(context_);
    });
  }
  // Quits the loop and waits for its thread before releasing anything, because the handler uses
  // the server and this object until the loop has ended.
  ~LocalServer() {
    g_main_loop_quit(loop_);
    thread_.join();
    g_object_unref(server_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Every request that reached the server, as "<host header> <path>".
  std::vector<std::string> requests() {
    // Returns a copy made under the lock, since the handler may add entries from the loop thread
    // at any time.
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  static void handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer self) {
    const std::string p = path;
    {
      auto* server = static_cast<LocalServer*>(self);
      // The header can be absent, and building a string from a null pointer is not allowed, hence
      // the fallback below.
      const char* host = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Host");
      std::lock_guard lock(server->mutex_);
      server->requests_.push_back(std::string(host ? host : "") + " " + p);
    }
    if (p == "/hop") {
      // A relative redirect on the same, admitted origin, then one away.
      soup_server_message_set_redirect(msg, 302, "/hop-away");
      return;
    }
    if (p == "/hop-to-sized") {
      soup_server_message_set_redirect(msg, 301, "/sized");
      return;
    }
    const std::string body(300000, 'p');
    if (p == "/sized" || p == "/chunked") {
      soup_server_message_set_status(msg, 200, nullptr);
      if (p == "/chunked")
        soup_message_headers_set_encoding(soup_server_message_get_response_headers(msg), SOUP_ENCODING_CHUNKED);
      // Copying is required: body is a local that is gone when the handler returns, while the
      // answer is sent afterwards.
      soup_server_message_set_response(msg, "application/octet-stream", SOUP_MEMORY_COPY, body.data(), body.size());
      // Marks the end of the body. A chunked answer has no length to tell the client or the server
      // that nothing more follows.
      if (p == "/chunked") soup_message_body_complete(soup_server_message_get_response_body(msg));
    } else if (p == "/elsewhere" || p == "/hop-away") {
      // The same server under a name the rule refuses.
      auto* server = static_cast<LocalServer*>(self);
      soup_server_message_set_redirect(msg, 302,
                                       ("http://localhost:" + std::to_string(server->port_) + "/sized").c_str());
    } else {
      soup_server_message_set_status(msg, 404, nullptr);
    }
  }

  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  SoupServer* server_ = nullptr;
  guint port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace

TEST(Fetch, ReportsTheTotalWhenKnownAndEveryChunkEitherWay) {
  LocalServer server;
  auto loopback = [](const std::string& url) { return updates::url_allowed(url, true); };
  // Both paths send the same 300,000 bytes. /sized announces them with a Content-Length, while
  // /chunked cannot, so its total is unknown.
  for (const auto& [path, total] :
       {std::pair<std::string, std::optional<std::uint64_t>>{"/sized", 300000}, {"/chunked", std::nullopt}}) {
    int started = 0;
    // Starts with a value that neither path produces, so an unknown total reported by the hook
    // differs from a hook that never ran.
    std::optional<std::uint64_t> seen_total = 12345;
    std::size_t counted = 0;
    updates::FetchHooks hooks{[&](std::optional<std::uint64_t> t) {
                                ++started;
                                seen_total = t;
                              },
                              [&](std::size_t n) { counted += n; }};
    auto got = updates::fetch(server.url(path), 1 << 20, loopback, hooks);
    ASSERT_TRUE(got.ok) << path << ": " << got.error;
    EXPECT_EQ(got.body.size(), 300000u) << path;
    EXPECT_EQ(started, 1) << path;
    EXPECT_EQ(seen_total, total) << path;
    // The chunk sizes have to add up to the body's length, however the data was divided.
    EXPECT_EQ(counted, 300000u) << path;
  }
}

TEST(Fetch, RefusesMissingTooLargeAndRedirectedAwayAnswers) {
  LocalServer server;
  auto loopback = [](const std::string& url) { return updates::url_allowed(url, true); };
  EXPECT_NE(updates::fetch(server.url("/missing"), 1 << 20, loopback).error.find("404"), std::string::npos);
  // 300,000 bytes against a limit of 1,000. Here the announced length gives it away; the chunked
  // answer below has none, so the limit has to hold for the bytes that arrive.
  EXPECT_FALSE(updates::fetch(server.url("/sized"), 1000, loopback).ok);
  EXPECT_FALSE(updates::fetch(server.url("/chunked"), 1000, loopback).ok);
  // The first address is allowed and answers with a redirect to the same server under the name
  // localhost, which the rule does not admit.
  auto redirected = updates::fetch(server.url("/elsewhere"), 1 << 20, loopback);
  EXPECT_FALSE(redirected.ok);
  EXPECT_NE(redirected.error.find("refused to fetch from http://localhost:"), std::string::npos) << redirected.error;
  // Not fetched at all from an address the rule refuses.
  EXPECT_FALSE(updates::fetch(server.url("/sized"), 1 << 20, [](const std::string&) { return false; }).ok);
}

TEST(Fetch, EveryRedirectHopIsCheckedBeforeARequestGoesThere) {
  LocalServer server;
  auto loopback = [](const std::string& url) { return updates::url_allowed(url, true); };
  // Admitted hops are followed, relative ones included.
  auto followed = updates::fetch(server.url("/hop-to-sized"), 1 << 20, loopback);
  ASSERT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(followed.body.size(), 300000u);

  // Cuts the scheme and address off the URL and keeps the port, giving for example
  // localhost:40001. This matches the form in which the handler records the Host header.
  const std::string refused_host = "localhost:" + server.url("").substr(std::string("http://127.0.0.1:").size());
  // The path is /hop, then /hop-away on the same origin, then localhost. The first redirect is
  // followed and the second refused, so checking only the first hop would not be enough.
  auto away = updates::fetch(server.url("/hop"), 1 << 20, loopback);
  EXPECT_FALSE(away.ok);
  EXPECT_EQ(away.error, "refused to fetch from http://" + refused_host + "/sized");
  for (const auto& request : server.requests())
    EXPECT_NE(request.rfind(refused_host + " ", 0), 0u) << "a request went to the refused address: " << request;
  EXPECT_EQ(server.requests().back(), server.url("").substr(7) + " /hop-away");
}
