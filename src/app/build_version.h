#pragma once
// The version this build was made from: the project's version and, for a build from a git
// tree, what `git describe` said when the tree was configured ("0.1.0 (v0.1.0-4-g1a2b3c4)",
// "0.1.0 (1a2b3c4-dirty)"); a build from a tree without git gives the project's version alone.
// `lanefire --version` prints it and the log's first line names it.

namespace lf::app {

const char* BuildVersion();

}  // namespace lf::app
