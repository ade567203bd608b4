#pragma once

#include <memory>

namespace tellaby {

// The scratch storage that building courses and touches needs (a lead expanded, its changes
// as masks, the rows of a lead, a calling read), kept by whoever builds many (the import, a
// session, a touch) and handed to each build: once it has grown to the longest lead seen, a
// build allocates nothing more. A build given none makes its own. One thread at a time; a
// copy starts empty, as scratch is never worth copying.
class BuildWorkspace {
public:
    struct Scratch; // the builders' own (engine/BuildScratch.h)

    BuildWorkspace();
    ~BuildWorkspace();
    BuildWorkspace(const BuildWorkspace&);
    BuildWorkspace& operator=(const BuildWorkspace&);
    BuildWorkspace(BuildWorkspace&&) noexcept;
    BuildWorkspace& operator=(BuildWorkspace&&) noexcept;

    // Made on first use: a workspace never used costs nothing.
    Scratch& scratch();

private:
    std::unique_ptr<Scratch> m_scratch;
};

} // namespace tellaby
