#pragma once

namespace Quelmar {

// Raises a guard flag for the length of a scope and lowers it at the end,
// whatever it was before: a handler nested in another one that raised the same
// flag lowers it for the rest of the outer one. An error that ends the scope
// early lowers it as well, so no failed handler leaves a guard up.
class TGuardFlag {
public:
    explicit TGuardFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~TGuardFlag() { m_flag = false; }

    TGuardFlag(const TGuardFlag &) = delete;
    TGuardFlag &operator=(const TGuardFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace Quelmar
