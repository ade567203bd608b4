#pragma once

class QTemporaryDir;

namespace tellaby::test {

// Points HOME, the XDG folders and XDG_RUNTIME_DIR into Home, so that no test can touch
// the real user's settings, data or files. False, with a message on standard error, when
// Home could not be made.
bool useTemporaryHome(const QTemporaryDir& home);

} // namespace tellaby::test
