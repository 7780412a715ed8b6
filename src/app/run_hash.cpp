/*
 * Reduces the state of a finished run to two texts that can be compared for equality. Both read
 * the live runtime, so they must be called while its objects still exist.
 */
#include "app/run_hash.h"

#include <nlohmann/json.hpp>

#include "app/summary.h"
#include "engine/core/runtime.h"
#include "platform/physics.h"

namespace lf::app {

std::string BodiesHash(Runtime& runtime, std::string* trace) {
    Fnv h;
    for (GameObject* o : runtime.objects()) {
        const Rigidbody* body = o->GetComponent<Rigidbody>();
        if (!body) continue;
        const Vector3 p = o->transform().position();
        const Quaternion q = o->transform().rotation();
        const Vector3 v = body->velocity();
        h.Text(o->name());
        const unsigned char active = o->activeInHierarchy() ? 1 : 0;
        h.Bytes(&active, 1);
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z}) h.Float(f);
        // The hash has taken this body in full by now, so asking for a trace does not change the
        // result.
        if (!trace) continue;
        char line[384];
        std::snprintf(line, sizeof line, "%s %d p %a %a %a q %a %a %a %a v %a %a %a\n",
                      o->name().c_str(), active, p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z);
        *trace += line;
    }
    return h.Hex();
}

std::string ReproducibleSummary(Runtime& runtime) {
    // The 0.0 stands in for the real seconds, which are erased next. Erasing a key that is absent,
    // such as "signal", does nothing.
    auto summary = nlohmann::ordered_json::parse(SummaryLine(runtime, 0.0));
    summary.erase("real_seconds");
    summary.erase("timing");
    summary.erase("signal");  // how the run was stopped, not what it did
    return summary.dump();
}

}  // namespace lf::app
