#pragma once

// Lets a test run as root see permission bits the way an ordinary user's program does.
//
// Root passes every permission check through two capabilities, CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH, so a read-only folder or file never fails for it. Removing both from
// the calling thread's effective and permitted sets makes open(2), creat(2), rename(2) and
// access(2) honour the bits again. The permitted set matters as much as the effective one:
// for a real uid 0, access(2) (which QFileInfo::isWritable uses) checks with the permitted
// capabilities. Removed from the permitted set they cannot come back, so the thread keeps
// ordinary file access for the rest of its life; every other capability (mount(2) among
// them) stays. Capabilities belong to a thread: call this on the thread that does the file
// work under test, before any such work.

#include <QString>

#include <cerrno>
#include <cstring>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Whether permission bits now bind this thread; why not, in whyNot, when they do not.
// Without either capability (any ordinary user) there is nothing to drop.
inline bool fileAccessAsUser(QString* whyNot = nullptr)
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0; // the calling thread
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    const auto fail = [whyNot](const char* what) {
        if (whyNot)
            *whyNot = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                   QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    if (syscall(SYS_capget, &header, data) != 0)
        return fail("capget");
    // Both capabilities have numbers below 32, so they live in the first word.
    static_assert(CAP_DAC_OVERRIDE < 32 && CAP_DAC_READ_SEARCH < 32);
    const __u32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if ((data[0].permitted & overrides) == 0 && (data[0].effective & overrides) == 0)
        return true;
    data[0].effective &= ~overrides;
    data[0].permitted &= ~overrides;
    data[0].inheritable &= ~overrides;
    if (syscall(SYS_capset, &header, data) != 0)
        return fail("capset");
    // Read back: a kernel that silently kept them would make every check below vacuous.
    if (syscall(SYS_capget, &header, data) != 0)
        return fail("capget");
    if ((data[0].permitted & overrides) != 0 || (data[0].effective & overrides) != 0) {
        if (whyNot)
            *whyNot = QStringLiteral("the file-access capabilities stayed after capset");
        return false;
    }
    return true;
}
