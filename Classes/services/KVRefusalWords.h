#pragma once

#include <exception>
#include <string>

class CppSQLite3DB;

// The player's words for a failure of one of the game's files, as every box
// that tells one says them, in play and outside it: the file it met, whose
// file that is, and the reason in the words of SQLite or of the system.
namespace refusalwords {

// Whose file a failure of the game's files is: the save's (its own file, and
// the map and data attached to it, which fail on its connection), the
// profile's, another file of the game's, or none known.
enum class Whose { Unknown, Save, Profile, OtherFile };

struct FileFailure {
    Whose whose = Whose::Unknown;
    // The file as the connection that met the failure opened it; empty when
    // the failure names none.
    std::string file;
};

// The file decides whose failure it is. The running game's save and profile
// are given when a game is in play (null outside it): a file opened under
// another name is still theirs.
FileFailure classify(const std::exception& failure, const CppSQLite3DB* save = nullptr,
                     const CppSQLite3DB* profile = nullptr);

// "The profile <file> could not be read or written (<reason>)."; the save
// and another file are named so too.
std::string couldNotBeReadOrWritten(Whose whose, const std::string& file, const std::string& reason);

// Why, in one sentence: the file the failure met, whose it is and the
// reason, or the reason alone when it names no file.
std::string why(const std::exception& failure);
// What did not happen, then why.
std::string refused(const std::string& what, const std::exception& failure);

}  // namespace refusalwords
