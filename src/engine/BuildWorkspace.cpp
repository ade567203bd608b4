/*
 * Defines the workspace's special members here, where Scratch is complete, so its unique_ptr can
 * be destroyed; moves carry the scratch across, and scratch() builds it lazily.
 */
#include "engine/BuildWorkspace.h"

#include "engine/BuildScratch.h"

namespace tellaby {

BuildWorkspace::BuildWorkspace() = default;
BuildWorkspace::~BuildWorkspace() = default;
// Neither copy touches m_scratch: a copy's stays null, and copy assignment keeps the target's own
// scratch.
BuildWorkspace::BuildWorkspace(const BuildWorkspace&) {}
BuildWorkspace& BuildWorkspace::operator=(const BuildWorkspace&)
{
    return *this;
}
BuildWorkspace::BuildWorkspace(BuildWorkspace&&) noexcept = default;
BuildWorkspace& BuildWorkspace::operator=(BuildWorkspace&&) noexcept = default;

BuildWorkspace::Scratch& BuildWorkspace::scratch()
{
    if (!m_scratch)
        m_scratch = std::make_unique<Scratch>();
    return *m_scratch;
}

} // namespace tellaby
