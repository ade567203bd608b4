#pragma once

// The inside of a BuildWorkspace: only the builders of courses and touches include this.

#include "engine/BuildWorkspace.h"
#include "engine/ChangeMasks.h"
#include "engine/LeadRows.h"
#include "engine/PlaceNotation.h"
#include "library/MethodsFile.h"

#include <array>
#include <vector>

namespace tellaby {

struct BuildWorkspace::Scratch {
    std::vector<PlaceSet> lead;                        // a lead expanded from its notation
    std::vector<ChangeMasks> masks;                    // each change of a lead, as masks
    LeadRows leadRows;                                 // the rows of a lead, for a course's summary
    MethodsFileLead fileLead;                          // a methods-file notation read
    std::vector<PlaceSet> fileChanges;                 // its changes as place sets
    std::array<std::vector<ChangeMasks>, 3> leadKinds; // a touch's leads, by CallKind
};

} // namespace tellaby
