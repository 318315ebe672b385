#include "core/LoginFileTrust.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <string>

namespace rigsheet {

namespace {

// Rights that let their holder change the file or folder, or its access list.
constexpr ACCESS_MASK changeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES
                                     | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// The groups every user of the machine belongs to: Everyone, Authenticated
// Users, Users, Interactive.
bool isEveryUser(PSID sid)
{
    for (WELL_KNOWN_SID_TYPE type : {WinWorldSid, WinAuthenticatedUserSid, WinBuiltinUsersSid, WinInteractiveSid}) {
        if (::IsWellKnownSid(sid, type))
            return true;
    }
    return false;
}

// Administrators and the system itself own what an installation puts there.
bool isAdministration(PSID sid)
{
    return ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || ::IsWellKnownSid(sid, WinLocalSystemSid);
}

// The owner and access list of a file or folder; freed when it goes.
class Security
{
public:
    explicit Security(const QString &path)
    {
        const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
        m_read = ::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &m_owner,
                                         nullptr, &m_dacl, nullptr, &m_descriptor)
                 == ERROR_SUCCESS;
    }
    ~Security()
    {
        if (m_descriptor)
            ::LocalFree(m_descriptor);
    }
    Security(const Security &) = delete;
    Security &operator=(const Security &) = delete;

    bool read() const { return m_read; }
    PSID owner() const { return m_owner; }

    // No access list at all lets everybody in; otherwise an allowing entry
    // for every user with a right to change.
    bool everyUserMayChange() const
    {
        if (!m_dacl)
            return true;
        for (DWORD i = 0; i < m_dacl->AceCount; ++i) {
            void *entry = nullptr;
            if (!::GetAce(m_dacl, i, &entry))
                continue;
            const auto *header = static_cast<const ACE_HEADER *>(entry);
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
                continue;
            const auto *allowed = static_cast<const ACCESS_ALLOWED_ACE *>(entry);
            if ((allowed->Mask & changeRights) && isEveryUser(PSID(&allowed->SidStart)))
                return true;
        }
        return false;
    }

private:
    PSID m_owner = nullptr;
    PACL m_dacl = nullptr;
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    bool m_read = false;
};

} // namespace

QString LoginFileTrust::refusal(const QString &path, const QString &programPath)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return untrusted(path, "it is a symbolic link");

    const Security program(programPath);
    auto ownerTrusted = [&program](PSID owner) {
        return owner && (isAdministration(owner) || (program.read() && program.owner() && ::EqualSid(owner, program.owner())));
    };

    const Security file(path);
    if (!file.read())
        return untrusted(path, "its owner and access cannot be examined");
    if (file.everyUserMayChange())
        return untrusted(path, "other users can change it");
    if (!ownerTrusted(file.owner()))
        return untrusted(path, "it belongs to another user");

    const Security folder(QFileInfo(path).absolutePath());
    if (!folder.read())
        return untrusted(path, "its folder cannot be examined");
    if (folder.everyUserMayChange())
        return untrusted(path, "other users can change its folder");
    if (!ownerTrusted(folder.owner()))
        return untrusted(path, "its folder belongs to another user");
    return {};
}

} // namespace rigsheet
