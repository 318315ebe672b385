#pragma once

#include <QString>

namespace rigsheet {

// Whether the login file may be believed. Whoever can change that file can
// open the full editor, so, as programs that read credentials do, the file
// counts only while nobody but root or the owner of the editor's executable
// can change it.
class LoginFileTrust
{
public:
    // The reason the file at `path` must not be believed, or the empty text
    // when it may (or when there is nothing at the path: a missing file holds
    // no login anyway). `programPath` is the editor's executable, whose owner
    // may own the file besides root.
    //
    // Refused on Linux and other POSIX systems: a symbolic link (never
    // followed, whatever it points to); a file that its group or others may
    // write; a file owned by anyone but root or the program's owner; a folder
    // that its group or others may write (a sticky folder such as /tmp too),
    // or owned by anyone but root or the program's owner.
    //
    // Refused on Windows: a symbolic link or other reparse point; a file whose
    // access list lets every user (Everyone, Authenticated Users, Users,
    // Interactive) change it, or that has no access list; a file owned by
    // anyone but the Administrators, the system or the program's owner; a
    // folder of any of these kinds.
    static QString refusal(const QString &path, const QString &programPath);

private:
    // The refusal's text: the file at `path` is not trusted, as `why`.
    static QString untrusted(const QString &path, const char *why);
};

} // namespace rigsheet
