#pragma once

namespace fat::shell {
class WindowRegistry;
}

namespace fat::masters {

// pmateria, pfornece and pcomissi; each opens only for a user with the cadastros right.
void registerMasterWindows(shell::WindowRegistry &registry);

} // namespace fat::masters
