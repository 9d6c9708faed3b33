/*
 * Builds security attributes that give full file access to the process token's user alone.
 * ReadUserSid copies that user's SID out of the token; the constructor wraps it in a one-entry
 * protected DACL inside a security descriptor, and Attributes() hands these out only when every
 * step succeeded.
 */
#include "private_file_security.h"

namespace {

// The SID of the user the program runs as, copied out of the token's TOKEN_USER (whose SID
// points into its own buffer); empty when it cannot be read.
std::vector<BYTE> ReadUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // Called with no buffer only to learn the size needed; size stays 0 if the token cannot be
    // read.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> tokenUser(size);
    std::vector<BYTE> sid;
    if (size != 0 && GetTokenInformation(token, TokenUser, tokenUser.data(), size, &size)) {
        PSID user = reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
        if (IsValidSid(user)) {
            sid.resize(GetLengthSid(user));
            // Copied because `user` points into `tokenUser`, which is freed on return.
            if (!CopySid(static_cast<DWORD>(sid.size()), sid.data(), user)) sid.clear();
        }
    }
    CloseHandle(token);
    return sid;
}

}  // namespace

PrivateFileSecurity::PrivateFileSecurity() : userSid_(ReadUserSid()) {
    if (userSid_.empty()) return;
    PSID user = userSid_.data();
    // The ACL header plus one ACE, whose trailing SidStart DWORD the SID itself replaces.
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(user));
    auto* acl = reinterpret_cast<PACL>(acl_.data());
    // The first failing step stops the chain and leaves `ready_` false.
    ready_ = InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
             AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user) &&
             InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
             SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
             SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
}
