// Low-poly vehicle models: bevelled bodies with glasshouses, lamps, bumpers and wheels for the
// cars; long boxes with window bands for the buses; big armoured trucks for the bosses.
#include "content/vehicle_models.h"

#include <cmath>

#include "content/geometry.h"

namespace lf::content {

namespace {

// Every part of the paint geometry has this colour, so the meshes carry no body colour of their
// own. In the trim geometry it is simply a white marking.
constexpr Color32 kWhite = Rgb(255, 255, 255);
constexpr Color32 kGlass = Rgb(38, 52, 70);
constexpr Color32 kRubber = Rgb(28, 28, 30);
constexpr Color32 kHub = Rgb(190, 192, 198);
constexpr Color32 kPlastic = Rgb(46, 47, 52);
constexpr Color32 kChrome = Rgb(210, 214, 220);
constexpr Color32 kHeadlamp = Rgb(255, 246, 205);
constexpr Color32 kTaillamp = Rgb(230, 30, 24);
constexpr Color32 kAmber = Rgb(255, 170, 30);

// The proportions of a car-like vehicle.
struct CarShape {
    // Length runs along z with the front at +z, width along x, and height along y from the ground
    // at 0. The defaults already describe a complete car: Sedan and Taxi use them unchanged, with
    // a top at 0.28 + 0.62 + 0.62 = 1.52.
    float length = 4.3f;
    float width = 1.9f;
    float clearance = 0.28f;   // ground to the bottom of the shell
    float bodyHeight = 0.62f;  // the lower shell
    float cabinLength = 2.1f;
    float cabinHeight = 0.62f;
    float cabinZ = -0.2f;       // centre of the glasshouse along z
    float topFraction = 0.62f;  // roof length relative to the glasshouse base
    float rake = -0.12f;        // shifts the roof back for a raked windscreen
    float wheelRadius = 0.36f;
    float wheelWidth = 0.3f;
    float wheelbase = 2.6f;
    float bevel = 0.12f;
};

// Mesh cylinders stand along y, so a quarter turn about z lays them across the car as wheels need.
Quaternion AxleAlongX() {
    return Quaternion::Euler(0, 0, 90);
}

// The wheel is centred on its own origin with its axle along x, so a hub position alone is enough
// to place it.
std::shared_ptr<Mesh> WheelMesh(float radius, float width) {
    Geo g;
    auto tyre = Mesh::Cylinder(radius, width, 14);
    // The hub is 0.04 wider than the tyre and the spokes 0.06 wider, so they stand out 0.02 and
    // 0.03 on each side. At equal widths the faces would share a plane and flicker.
    auto hub = Mesh::Cylinder(radius * 0.55f, width + 0.04f, 10);
    g.Add(*tyre, {}, AxleAlongX(), kRubber);
    g.Add(*hub, {}, AxleAlongX(), kHub);
    // A few spokes, so a turning wheel reads as turning.
    for (int i = 0; i < 3; ++i) {
        // Each bar passes through the centre, so three of them at 0, 60 and 120 degrees look like
        // six spokes.
        Quaternion r = Quaternion::Euler(static_cast<float>(i) * 60.0f, 0, 0);
        g.Add(*Mesh::Box({width + 0.06f, radius * 0.18f, radius * 1.3f}), {}, r, kPlastic);
    }
    return g.Make("Wheel");
}

// Order: front left, front right, rear left, rear right. With the default shape x is 0.95 - 0.15 +
// 0.05 = 0.85, so a wheel 0.3 wide reaches 1.0 and stands 0.05 outside the body. A hub height
// equal to the radius puts the tyre on the ground.
std::vector<Vector3> FourHubs(const CarShape& s) {
    float x = s.width * 0.5f - s.wheelWidth * 0.5f + 0.05f;
    float z = s.wheelbase * 0.5f;
    float y = s.wheelRadius;
    return {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
}

void AddLamps(Geo& lamps, const CarShape& s, float y) {
    // The lamps' centres lie 0.01 beyond the body's ends, so of their 0.06 depth 0.04 shows and
    // 0.02 is buried in the shell.
    float fz = s.length * 0.5f + 0.01f;
    for (float side : {-1.0f, 1.0f}) {
        lamps.Box({side * s.width * 0.33f, y, fz}, {0.38f, 0.14f, 0.06f}, kHeadlamp);
        lamps.Box({side * s.width * 0.36f, y, -fz}, {0.34f, 0.12f, 0.06f}, kTaillamp);
    }
}

// Bumpers, skirts and mirrors reach beyond the length and width that Finish reports as the body
// size: the bumpers by 0.12 at each end, the mirrors by 0.16 on each side.
void AddBumpers(Geo& trim, const CarShape& s) {
    float y = s.clearance + 0.14f;
    float fz = s.length * 0.5f;
    trim.Box({0, y, fz + 0.04f}, {s.width * 0.98f, 0.26f, 0.16f}, kPlastic);
    trim.Box({0, y, -fz - 0.04f}, {s.width * 0.98f, 0.26f, 0.16f}, kPlastic);
    trim.Box({0, s.clearance + s.bodyHeight * 0.55f, fz + 0.005f}, {s.width * 0.36f, 0.16f, 0.04f},
             Rgb(20, 20, 22));  // grille
    // Side skirts and mirrors.
    for (float side : {-1.0f, 1.0f}) {
        trim.Box({side * (s.width * 0.5f + 0.01f), s.clearance + 0.06f, 0},
                 {0.05f, 0.12f, s.length * 0.6f}, kPlastic);
        trim.Box({side * (s.width * 0.5f + 0.08f), s.clearance + s.bodyHeight + 0.08f,
                  s.cabinZ + s.cabinLength * 0.42f},
                 {0.16f, 0.1f, 0.14f}, kPlastic);
    }
}

// The shared shell, glasshouse and roof of every car-like model.
void AddCarShell(Geo& paint, Geo& trim, const CarShape& s) {
    auto shell = Mesh::BevelBox({s.width, s.bodyHeight, s.length}, s.bevel);
    paint.Add(*shell, {0, s.clearance + s.bodyHeight * 0.5f, 0}, {}, kWhite);
    // The glasshouse starts 0.02 below the top of the shell, so no gap shows where they meet.
    float baseY = s.clearance + s.bodyHeight - 0.02f;
    float glassH = s.cabinHeight * 0.9f;
    // The roof end of the glasshouse: for the default shape 1.9 * 0.76 = 1.444 wide and 2.1 * 0.62
    // = 1.302 long. It is smaller than the base, so the windows lean inward.
    Vector2 top{s.width * 0.76f, s.cabinLength * s.topFraction};
    trim.Taper({0, baseY, s.cabinZ}, {s.width * 0.9f, 0, s.cabinLength}, top, glassH, s.rake,
               kGlass);
    // The roof panel and the pillars between the windows carry the paint.
    Vector3 roof{0, baseY + glassH + 0.04f, s.cabinZ + s.rake};
    paint.Box(roof, {top.x + 0.06f, 0.08f, top.y + 0.06f}, kWhite);
    for (float side : {-1.0f, 1.0f}) {
        // The pillars are upright while the glass leans, so they are fitted at half height: 0.42
        // of the width is close to the glass side there, and half the rake matches how far the
        // glass has shifted.
        float x = side * (s.width * 0.42f);
        paint.Box({x, baseY + glassH * 0.5f, s.cabinZ + s.rake * 0.5f}, {0.1f, glassH, 0.12f},
                  kWhite);
    }
}

// Copies one wheel into the trim geometry at each hub, where the wheels become part of the body
// and can't turn by themselves.
void AddWheelsToTrim(Geo& trim, const CarShape& s, const std::vector<Vector3>& hubs) {
    auto wheel = WheelMesh(s.wheelRadius, s.wheelWidth);
    for (Vector3 h : hubs) trim.Add(*wheel, h);
}

struct Parts {
    // Shared parts and model extras append to these three, and Finish turns each into a mesh of
    // its own.
    Geo paint, trim, lamps;
};

// Turns the collected geometry into meshes and works out the body box and gunner seat, so every
// part must have been added before. The separate wheel mesh and the hubs are filled in either way;
// the wheelsInTrim flag tells whether the trim already contains wheels.
VehicleLook Finish(Parts& p, const CarShape& s, std::vector<Vector3> hubs, bool wheelsInTrim,
                   const char* name) {
    // Must run before the trim mesh is made, or the wheels would be missing from it, and before
    // the hubs are moved into the look.
    if (wheelsInTrim) AddWheelsToTrim(p.trim, s, hubs);
    VehicleLook look;
    look.paint = p.paint.Make(name);
    look.trim = p.trim.Make(name);
    look.lamps = p.lamps.Make(name);
    look.wheel = WheelMesh(s.wheelRadius, s.wheelWidth);
    look.wheelHubs = std::move(hubs);
    look.wheelRadius = s.wheelRadius;
    look.wheelsInTrim = wheelsInTrim;
    // The box covers the shell and cabin, from the clearance up. The default shape gives a top of
    // 1.52, a centre at 0.9 and a height of 1.24; parts added by the extras don't enlarge it.
    float top = s.clearance + s.bodyHeight + s.cabinHeight;
    look.bodyCenter = {0, (s.clearance + top) * 0.5f, 0};
    look.bodySize = {s.width, top - s.clearance, s.length};
    // On the roof, moved along z with the rake like the roof panel itself: -0.2 - 0.12 = -0.32 by
    // default.
    look.gunnerSeat = {0, top, s.cabinZ + s.rake};
    return look;
}

VehicleLook Car(const CarShape& s, bool wheelsInTrim, const char* name,
                void (*extras)(Parts&, const CarShape&)) {
    Parts p;
    AddCarShell(p.paint, p.trim, s);
    AddBumpers(p.trim, s);
    AddLamps(p.lamps, s, s.clearance + s.bodyHeight * 0.7f);
    // The extras may be null for a plain model. They add to the same geometry, so they have to run
    // before Finish makes the meshes.
    if (extras) extras(p, s);
    return Finish(p, s, FourHubs(s), wheelsInTrim, name);
}

// ---------------------------------------------------------------- per-model extras

void SprinterExtras(Parts& p, const CarShape& s) {
    // The wing sits 0.2 forward of the tail. Its posts rise from the body's top to y + 0.28, and
    // so end 0.01 inside the wing, whose underside is at y + 0.27.
    float z = -s.length * 0.5f + 0.2f;
    // The top of the lower shell. The stripes laid on it are 0.02 thick and centred 0.005 above,
    // so 0.015 stands out and the rest is sunk in; level with the paint they would flicker.
    float y = s.clearance + s.bodyHeight;
    p.trim.Box({0, y + 0.3f, z}, {s.width * 0.92f, 0.06f, 0.36f}, Rgb(20, 20, 22));
    for (float side : {-1.0f, 1.0f})
        p.trim.Box({side * s.width * 0.32f, y + 0.14f, z}, {0.06f, 0.28f, 0.1f}, Rgb(20, 20, 22));
    // Twin racing stripes over the bonnet.
    for (float side : {-1.0f, 1.0f})
        p.trim.Box({side * 0.16f, y + 0.005f, s.length * 0.28f}, {0.14f, 0.02f, s.length * 0.42f},
                   Rgb(25, 25, 28));
}

// Also used by BanditExtras, so a change here shows on both models.
void MuscleExtras(Parts& p, const CarShape& s) {
    float y = s.clearance + s.bodyHeight;
    p.paint.Taper({0, y - 0.01f, s.length * 0.25f}, {0.7f, 0, 0.9f}, {0.5f, 0.5f}, 0.14f, 0,
                  kWhite);  // bonnet scoop
    p.trim.Box({0, y + 0.15f, s.length * 0.25f + 0.42f}, {0.5f, 0.08f, 0.04f}, Rgb(15, 15, 15));
    for (float side : {-1.0f, 1.0f}) {
        // One stripe on each side runs almost the whole length at the height of the shell's top.
        // The scoop and the glasshouse cover its middle part, so it needs no cuts.
        p.trim.Box({side * 0.2f, y + 0.005f, 0}, {0.16f, 0.02f, s.length * 0.98f}, kWhite);
        // Turned about x to point along the car. Each pipe is 0.3 long and centred 0.1 behind the
        // tail, so it starts 0.05 inside the body and sticks out 0.25.
        p.trim.Add(*Mesh::Cylinder(0.06f, 0.3f, 8),
                   {side * 0.5f, s.clearance + 0.08f, -s.length * 0.5f - 0.1f},
                   Quaternion::Euler(90, 0, 0), kChrome);  // exhausts
    }
}

void RallyExtras(Parts& p, const CarShape& s) {
    float roofY = s.clearance + s.bodyHeight + s.cabinHeight * 0.9f + 0.1f;
    // From the middle of the roof forward by 0.4 of its length, which is just short of the front
    // edge at 0.5. For the rally car that is -0.4 + 0.634 = 0.234.
    float roofZ = s.cabinZ + s.rake + s.cabinLength * s.topFraction * 0.4f;
    p.trim.Box({0, roofY + 0.05f, roofZ}, {s.width * 0.7f, 0.08f, 0.12f}, kPlastic);
    for (int i = 0; i < 4; ++i)
        p.lamps.Box({-0.45f + 0.3f * static_cast<float>(i), roofY + 0.12f, roofZ + 0.04f},
                    {0.18f, 0.14f, 0.06f}, kHeadlamp);
    for (float side : {-1.0f, 1.0f}) {
        // Door roundels and mud flaps.
        p.trim.Box({side * (s.width * 0.5f + 0.005f), s.clearance + s.bodyHeight * 0.5f, 0.1f},
                   {0.02f, 0.42f, 0.5f}, kWhite);
        // With this model's rear axle at -1.25 the flap hangs at -1.70, just behind a tyre that
        // ends at -1.63, and its lower edge is 0.14 above the ground.
        p.trim.Box(
            {side * (s.width * 0.5f - 0.2f), s.clearance - 0.05f, -s.wheelbase * 0.5f - 0.45f},
            {0.3f, 0.3f, 0.03f}, Rgb(200, 30, 30));
    }
}

void BruteExtras(Parts& p, const CarShape& s) {
    // The bars' back faces lie 0.18 ahead of the body, so they clear the bumper, which reaches
    // 0.12.
    float fz = s.length * 0.5f + 0.22f;
    // Bull bar, roof rack and a spare wheel on the tailgate.
    p.trim.Box({0, s.clearance + 0.5f, fz}, {s.width * 0.9f, 0.08f, 0.08f}, kChrome);
    p.trim.Box({0, s.clearance + 0.2f, fz}, {s.width * 0.9f, 0.08f, 0.08f}, kChrome);
    for (float side : {-1.0f, 0.0f, 1.0f})
        p.trim.Box({side * s.width * 0.4f, s.clearance + 0.36f, fz}, {0.08f, 0.5f, 0.08f}, kChrome);
    float roofY = s.clearance + s.bodyHeight + s.cabinHeight * 0.9f + 0.12f;
    p.trim.Box({0, roofY + 0.08f, s.cabinZ + s.rake}, {s.width * 0.8f, 0.06f, 1.3f}, kPlastic);
    // Turned about x to face backwards, unlike the road wheels. It is a plain cylinder without hub
    // or spokes.
    p.trim.Add(*Mesh::Cylinder(0.36f, 0.24f, 12),
               {0, s.clearance + s.bodyHeight * 0.6f, -s.length * 0.5f - 0.14f},
               Quaternion::Euler(90, 0, 0), kRubber);
    // Armour plates over the doors.
    for (float side : {-1.0f, 1.0f})
        p.trim.Box({side * (s.width * 0.5f + 0.02f), s.clearance + s.bodyHeight * 0.5f, 0},
                   {0.04f, s.bodyHeight * 0.6f, s.length * 0.5f}, Rgb(70, 74, 70));
}

void TaxiExtras(Parts& p, const CarShape& s) {
    float roofY = s.clearance + s.bodyHeight + s.cabinHeight * 0.9f + 0.08f;
    // The sign goes into the lamp geometry, not the trim, so it ends up in the same mesh as the
    // headlamps. The rake in z keeps it over the middle of the roof.
    p.lamps.Box({0, roofY + 0.1f, s.cabinZ + s.rake}, {0.6f, 0.18f, 0.24f}, kAmber);
}

void PickupExtras(Parts& p, const CarShape& s) {
    // The open load bed behind the cab.
    float bedZ = -s.length * 0.5f + 0.85f;
    // The bed is not cut into the shell: its sides and tailgate stand on the shell's top at y.
    float y = s.clearance + s.bodyHeight;
    for (float side : {-1.0f, 1.0f})
        p.paint.Box({side * (s.width * 0.5f - 0.05f), y + 0.18f, bedZ}, {0.1f, 0.36f, 1.6f},
                    kWhite);
    p.paint.Box({0, y + 0.18f, -s.length * 0.5f + 0.06f}, {s.width, 0.36f, 0.1f}, kWhite);
    // A thin dark plate on the shell's top stands in for the bed's floor.
    p.trim.Box({0, y + 0.01f, bedZ}, {s.width - 0.2f, 0.02f, 1.6f}, Rgb(60, 55, 50));
}

void BanditExtras(Parts& p, const CarShape& s) {
    MuscleExtras(p, s);
    float y = s.clearance + s.bodyHeight;
    // Red war paint down the flanks, a spiked ram and a roof gun ring.
    for (float side : {-1.0f, 1.0f})
        p.trim.Box({side * (s.width * 0.5f + 0.005f), y - 0.2f, 0}, {0.02f, 0.08f, s.length * 0.8f},
                   Rgb(200, 20, 20));
    // Five copies of one spike, from x -0.7 to 0.7 in steps of 0.35. At the height of the bumper's
    // middle they start 0.10 ahead of the body, which leaves 0.02 of each one inside the bumper.
    auto spike = Mesh::Cylinder(0.05f, 0.3f, 6);
    for (int i = -2; i <= 2; ++i)
        p.trim.Add(*spike,
                   {0.35f * static_cast<float>(i), s.clearance + 0.14f, s.length * 0.5f + 0.25f},
                   Quaternion::Euler(90, 0, 0), kChrome);
    float roofY = s.clearance + s.bodyHeight + s.cabinHeight * 0.9f + 0.08f;
    // Centred on the same x and z as the gunner seat that Finish computes, so the ring and the
    // seat move together when the cabin does.
    p.trim.Add(*Mesh::Cylinder(0.45f, 0.1f, 12), {0, roofY + 0.05f, s.cabinZ + s.rake}, {},
               Rgb(40, 40, 40));
}

// ------------------------------------------------------------------------- buses

VehicleLook Bus(bool coach) {
    // Borrows CarShape for the size, the wheels and Finish. AddCarShell is not used, so the cabin
    // fields keep car values that have to be corrected before and after Finish.
    CarShape s;
    s.length = coach ? 11.6f : 10.8f;
    s.width = 2.5f;
    s.clearance = 0.35f;
    s.wheelRadius = 0.5f;
    s.wheelWidth = 0.36f;
    s.wheelbase = coach ? 6.6f : 6.0f;
    float height = coach ? 3.1f : 2.8f;
    Parts p;
    auto shell = Mesh::BevelBox({s.width, height, s.length}, 0.18f);
    p.paint.Add(*shell, {0, s.clearance + height * 0.5f, 0}, {}, kWhite);
    // Window bands down both sides, the windscreen and the rear window.
    float winY = s.clearance + height * (coach ? 0.68f : 0.64f);
    // The city bus gets windows 2.8 * 0.4 = 1.12 high around y 2.142; the coach has a narrower
    // band set higher, above its luggage doors.
    float winH = height * (coach ? 0.34f : 0.4f);
    for (float side : {-1.0f, 1.0f}) {
        p.trim.Box({side * (s.width * 0.5f + 0.01f), winY, 0.3f}, {0.03f, winH, s.length - 1.6f},
                   kGlass);
        // The six posts run from 1.5 ahead of the tail to 0.7 short of the front, 1.72 apart on
        // the city bus. They stand 0.01 further out than the glass and belong to the paint, so
        // they split one long pane into windows.
        for (int i = 0; i < 6; ++i)  // the posts between the windows
            p.paint.Box({side * (s.width * 0.5f + 0.025f), winY,
                         -s.length * 0.5f + 1.5f + static_cast<float>(i) * (s.length - 2.2f) / 5},
                        {0.02f, winH, 0.12f}, kWhite);
        if (!coach)  // a stripe under the windows
            p.trim.Box({side * (s.width * 0.5f + 0.015f), winY - winH * 0.5f - 0.2f, 0},
                       {0.03f, 0.16f, s.length * 0.98f}, Rgb(230, 230, 230));
    }
    p.trim.Box({0, winY + 0.05f, s.length * 0.5f + 0.01f}, {s.width * 0.9f, winH * 1.25f, 0.03f},
               kGlass);
    p.trim.Box({0, winY, -s.length * 0.5f - 0.01f}, {s.width * 0.8f, winH * 0.8f, 0.03f}, kGlass);
    // Door on the right side, bumpers, roof unit.
    p.trim.Box({s.width * 0.5f + 0.02f, s.clearance + height * 0.45f, s.length * 0.5f - 1.2f},
               {0.03f, height * 0.8f, 1.0f}, kGlass);
    p.trim.Box({0, s.clearance + 0.18f, s.length * 0.5f + 0.06f}, {s.width, 0.32f, 0.14f},
               kPlastic);
    p.trim.Box({0, s.clearance + 0.18f, -s.length * 0.5f - 0.06f}, {s.width, 0.32f, 0.14f},
               kPlastic);
    // Its height of 0.3 around 0.15 above the shell puts its underside exactly on the roof.
    p.trim.Box({0, s.clearance + height + 0.15f, -1.0f}, {1.4f, 0.3f, 2.4f}, Rgb(200, 202, 206));
    if (coach) {
        for (float side : {-1.0f, 1.0f})  // luggage bay doors
            p.trim.Box({side * (s.width * 0.5f + 0.01f), s.clearance + 0.5f, -0.5f},
                       {0.02f, 0.6f, 4.0f}, Rgb(170, 170, 175));
    }
    float fz = s.length * 0.5f + 0.01f;
    for (float side : {-1.0f, 1.0f}) {
        p.lamps.Box({side * 0.9f, s.clearance + 0.5f, fz}, {0.4f, 0.18f, 0.05f}, kHeadlamp);
        p.lamps.Box({side * 1.0f, s.clearance + 0.6f, -fz}, {0.22f, 0.4f, 0.05f}, kTaillamp);
    }
    p.lamps.Box({0, s.clearance + height - 0.2f, fz + 0.02f}, {1.4f, 0.22f, 0.04f}, kAmber);
    // Finish adds the body and cabin heights to get the top, so the full shell height goes in with
    // no cabin above it: the city bus ends at 0.35 + 2.8 = 3.15. The car defaults would give only
    // 1.59.
    s.bodyHeight = height;
    s.cabinHeight = 0;
    VehicleLook look = Finish(p, s, FourHubs(s), true, coach ? "Coach" : "City Bus");
    // Replaces the seat from Finish, which is shifted by the car's cabin position and rake, with
    // one at the middle of the bus.
    look.gunnerSeat = {0, s.clearance + height, 0};
    return look;
}

// ------------------------------------------------------------------------- trucks

struct TruckShape {
    // The ground clearance is not part of this shape: Truck keeps it as a local and passes it to
    // the helpers.
    float length = 9.0f;
    float width = 2.7f;
    float wheelRadius = 0.62f;
    float cabLength = 2.6f;
    float cabHeight = 2.3f;
    float bedHeight = 2.4f;
    bool sixWheels = true;
};

// The front pair comes first, as in FourHubs, then the rear pair. The extra pair of a six-wheeler
// is listed last although it stands ahead of the rear one.
std::vector<Vector3> TruckHubs(const TruckShape& t) {
    float x = t.width * 0.5f - 0.2f;
    float y = t.wheelRadius;
    float front = t.length * 0.5f - 1.3f;
    std::vector<Vector3> hubs{{-x, y, front}, {x, y, front}};
    float rear = -t.length * 0.5f + 1.4f;
    hubs.push_back({-x, y, rear});
    hubs.push_back({x, y, rear});
    if (t.sixWheels) {
        // An axle distance of 2.3 radii is more than one wheel's diameter, so the tyres don't
        // touch: with a radius of 0.62 it is 1.426 against 1.24.
        hubs.push_back({-x, y, rear + t.wheelRadius * 2.3f});
        hubs.push_back({x, y, rear + t.wheelRadius * 2.3f});
    }
    return hubs;
}

void TruckCab(Parts& p, const TruckShape& t, float clearance) {
    // Keeps the cab's front level with the truck's front end, so a longer cab only moves its back
    // wall towards the bed.
    float cabZ = t.length * 0.5f - t.cabLength * 0.5f;
    auto cab = Mesh::BevelBox({t.width, t.cabHeight, t.cabLength}, 0.2f);
    p.paint.Add(*cab, {0, clearance + t.cabHeight * 0.5f, cabZ}, {}, kWhite);
    p.trim.Box({0, clearance + t.cabHeight * 0.72f, t.length * 0.5f + 0.01f},
               {t.width * 0.86f, t.cabHeight * 0.3f, 0.04f}, kGlass);
    for (float side : {-1.0f, 1.0f}) {
        p.trim.Box({side * (t.width * 0.5f + 0.01f), clearance + t.cabHeight * 0.72f, cabZ + 0.3f},
                   {0.03f, t.cabHeight * 0.28f, t.cabLength * 0.5f}, kGlass);
        p.lamps.Box({side * t.width * 0.36f, clearance + 0.55f, t.length * 0.5f + 0.02f},
                    {0.42f, 0.24f, 0.05f}, kHeadlamp);
        // The tail lamps are placed from the truck's full length, not the cab's, so this one
        // helper supplies the lamps of both ends.
        p.lamps.Box({side * t.width * 0.4f, clearance + 0.5f, -t.length * 0.5f - 0.02f},
                    {0.3f, 0.3f, 0.05f}, kTaillamp);
    }
    // Heavy front bumper with a grille.
    p.trim.Box({0, clearance + 0.25f, t.length * 0.5f + 0.12f}, {t.width * 1.02f, 0.5f, 0.24f},
               Rgb(35, 35, 38));
    p.trim.Box({0, clearance + 0.95f, t.length * 0.5f + 0.02f}, {t.width * 0.6f, 0.7f, 0.04f},
               kChrome);
    // Roof lamps.
    for (int i = -2; i <= 2; ++i)
        p.lamps.Box({0.36f * static_cast<float>(i), clearance + t.cabHeight + 0.08f,
                     t.length * 0.5f - 0.3f},
                    {0.2f, 0.14f, 0.1f}, kAmber);
}

// Works for every boss truck because it places its parts by width, length and clearance alone.
void TruckArmour(Parts& p, const TruckShape& t, float clearance) {
    // Bolted plates along the sides and spikes on the bumper corners.
    for (float side : {-1.0f, 1.0f}) {
        // Offset by half its thickness, so the inner face lies against the truck's side and all
        // 0.06 sticks out.
        p.trim.Box({side * (t.width * 0.5f + 0.03f), clearance + 0.5f, 0},
                   {0.06f, 0.5f, t.length * 0.8f}, Rgb(60, 60, 62));
        // Three spikes on each side at 0.35, 0.42 and 0.49 of the width, or 0.945, 1.134 and 1.323
        // on a truck 2.7 wide. They start 0.04 inside the bumper and reach 0.70 ahead of the
        // truck's front.
        for (int i = 0; i < 3; ++i)
            p.trim.Add(*Mesh::Cylinder(0.09f, 0.5f, 6),
                       {side * t.width * (0.35f + 0.07f * static_cast<float>(i)), clearance + 0.3f,
                        t.length * 0.5f + 0.45f},
                       Quaternion::Euler(90, 0, 0), kChrome);
    }
}

// Builds the three boss trucks. Each branch sets its sizes before it calls TruckCab and
// TruckArmour, because those and the wheel and box code at the end all read them. A model that is
// neither BossGelic nor BossRR gets the monster pickup.
VehicleLook Truck(VehicleModel model) {
    TruckShape t;
    float clearance = 0.55f;
    Parts p;
    if (model == VehicleModel::BossGelic) {
        // A boxy armoured six-wheeler with slit windows.
        t.length = 8.6f;
        t.cabHeight = 2.4f;
        t.bedHeight = 2.5f;
        TruckCab(p, t, clearance);
        // 8.6 - 2.6 - 0.1 = 5.9, which runs from the tail at -4.3 to 1.6 and leaves a gap of 0.1
        // to the cab's back wall at 1.7.
        float bedLen = t.length - t.cabLength - 0.1f;
        auto body = Mesh::BevelBox({t.width, t.bedHeight, bedLen}, 0.25f);
        p.paint.Add(*body, {0, clearance + t.bedHeight * 0.5f, -t.length * 0.5f + bedLen * 0.5f},
                    {}, kWhite);
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i)
                p.trim.Box({side * (t.width * 0.5f + 0.01f), clearance + t.bedHeight * 0.75f,
                            -t.length * 0.5f + 1.0f + static_cast<float>(i) * 1.6f},
                           {0.03f, 0.16f, 0.9f}, Rgb(20, 20, 20));
        TruckArmour(p, t, clearance);
    } else if (model == VehicleModel::BossRR) {
        // A long-nosed tractor hauling a short container, with chrome stacks.
        t.length = 10.0f;
        t.cabLength = 3.4f;
        t.cabHeight = 2.6f;
        t.bedHeight = 2.8f;
        TruckCab(p, t, clearance);
        // The container is 10 - 3.4 - 0.3 = 6.3 long and ends 0.3 behind the cab. It also sits 0.2
        // higher than the cab's floor, which the body box below has to allow for.
        float boxLen = t.length - t.cabLength - 0.3f;
        auto box = Mesh::BevelBox({t.width, t.bedHeight, boxLen}, 0.1f);
        p.paint.Add(*box,
                    {0, clearance + 0.2f + t.bedHeight * 0.5f, -t.length * 0.5f + boxLen * 0.5f},
                    {}, kWhite);
        // Each rib is one box through the whole container that shows 0.02 on either side, so eight
        // boxes give ribs on both flanks, 6.3 / 8 = 0.7875 apart.
        for (int i = 0; i < 8; ++i)  // container ribs
            p.trim.Box({0, clearance + 0.2f + t.bedHeight * 0.5f,
                        -t.length * 0.5f + 0.4f + static_cast<float>(i) * boxLen / 8},
                       {t.width + 0.04f, t.bedHeight * 0.96f, 0.08f}, Rgb(90, 90, 92));
        // Upright, so without a turn. The stacks are 2.4 long and centred 0.6 above the cab's
        // roof: half of that length less 0.6 is sunk in the cab, and 1.8 shows above it.
        for (float side : {-1.0f, 1.0f})
            p.trim.Add(*Mesh::Cylinder(0.12f, 2.4f, 10),
                       {side * (t.width * 0.5f - 0.1f), clearance + t.cabHeight + 0.6f,
                        t.length * 0.5f - t.cabLength + 0.2f},
                       {}, kChrome);
        TruckArmour(p, t, clearance);
    } else {
        // A monster pickup on huge tyres with a roll cage and spikes.
        t.length = 7.6f;
        t.width = 2.8f;
        t.wheelRadius = 0.85f;
        t.cabLength = 3.2f;
        t.cabHeight = 1.7f;
        t.sixWheels = false;
        // The larger tyres need the body higher up. It is set before the first helper call, so
        // cab, bed, armour and seat all rise together.
        clearance = 0.95f;
        TruckCab(p, t, clearance);
        // No gap this time: the bed is 7.6 - 3.2 = 4.4 long and ends at 0.6, right at the cab's
        // back wall.
        float bedLen = t.length - t.cabLength;
        for (float side : {-1.0f, 1.0f})
            p.paint.Box({side * (t.width * 0.5f - 0.08f), clearance + 0.45f,
                         -t.length * 0.5f + bedLen * 0.5f},
                        {0.16f, 0.9f, bedLen}, kWhite);
        p.paint.Box({0, clearance + 0.1f, -t.length * 0.5f + bedLen * 0.5f},
                    {t.width, 0.2f, bedLen}, kWhite);
        // Roll cage over the bed.
        for (float side : {-1.0f, 1.0f}) {
            // The uprights are 1.4 long around 1.3 above the clearance, so they end at 2.0, the
            // height of the rails and the crossbar. From there the rails run back from z -0.85 to
            // -2.35.
            p.trim.Box({side * t.width * 0.4f, clearance + 1.3f, -0.9f}, {0.12f, 1.4f, 0.12f},
                       Rgb(30, 30, 30));
            p.trim.Box({side * t.width * 0.4f, clearance + 2.0f, -1.6f}, {0.12f, 0.12f, 1.5f},
                       Rgb(30, 30, 30));
        }
        p.trim.Box({0, clearance + 2.0f, -0.9f}, {t.width * 0.8f + 0.12f, 0.12f, 0.12f},
                   Rgb(30, 30, 30));
        // Six spikes from x -1.0 to 1.0 across the cab's roof. Their fixed z of 1.6 lies on the
        // roof only while the cab spans 0.6 to 3.8, so check it when the lengths change.
        for (int i = 0; i < 6; ++i)
            p.trim.Spike({-1.0f + 0.4f * static_cast<float>(i), clearance + t.cabHeight, 1.6f},
                         0.1f, 0.45f, kChrome);
        TruckArmour(p, t, clearance);
    }
    // Waits for the branches, since they change the length, the wheel radius and the number of
    // axles.
    std::vector<Vector3> hubs = TruckHubs(t);
    auto wheel = WheelMesh(t.wheelRadius, 0.55f);
    for (Vector3 h : hubs) p.trim.Add(*wheel, h);
    VehicleLook look;
    look.paint = p.paint.Make("Boss");
    look.trim = p.trim.Make("Boss");
    look.lamps = p.lamps.Make("Boss");
    look.wheel = wheel;
    look.wheelHubs = hubs;
    look.wheelRadius = t.wheelRadius;
    // The taller of cab and bed decides. The pickup has no box bed, yet the default bedHeight of
    // 2.4 still sets its top, above the 2.15 that its roof spikes reach over the clearance.
    float top = clearance + std::max(t.cabHeight, t.bedHeight);
    // The box grows by 0.2 and its centre rises by 0.1, so only its top moves up. For BossRR it
    // runs from 0.55 to 3.55, which takes in the raised container of 0.2 + 2.8.
    look.bodyCenter = {0, (clearance + top) * 0.5f + 0.1f, 0};
    look.bodySize = {t.width, top - clearance + 0.2f, t.length};
    // The middle of the cab's roof, not the bed's: for BossGelic y 0.55 + 2.4 = 2.95 and z 4.3 -
    // 1.3 = 3.0.
    look.gunnerSeat = {0, clearance + t.cabHeight, t.length * 0.5f - t.cabLength * 0.5f};
    return look;
}

// ------------------------------------------------------------------------- table

VehicleLook BuildLook(VehicleModel m) {
    // Starts from the default car, and each case changes only what differs. The flag given to Car
    // keeps the wheels separate for Sprinter, Muscle, Rally and Brute, and merges them into the
    // trim for the other cars.
    CarShape s;
    switch (m) {
        case VehicleModel::Sprinter:
            s.length = 4.4f;
            s.width = 1.95f;
            s.bodyHeight = 0.5f;
            s.clearance = 0.22f;
            s.cabinHeight = 0.5f;
            s.cabinLength = 1.9f;
            s.cabinZ = -0.35f;
            // Moves the short roof back, so the windscreen slopes more than the rear window. The
            // glass base runs from -1.3 to 0.6 and the roof from -1.025 to -0.075, a slope of
            // 0.675 in front against 0.275 behind.
            s.rake = -0.2f;
            s.topFraction = 0.5f;
            s.wheelRadius = 0.36f;
            s.wheelbase = 2.7f;
            return Car(s, false, "Sprinter", SprinterExtras);
        case VehicleModel::Muscle:
            s.length = 4.8f;
            s.width = 2.05f;
            s.bodyHeight = 0.6f;
            s.cabinHeight = 0.52f;
            s.cabinLength = 1.9f;
            s.cabinZ = -0.45f;
            s.wheelRadius = 0.4f;
            s.wheelWidth = 0.36f;
            s.wheelbase = 2.9f;
            return Car(s, false, "Muscle", MuscleExtras);
        case VehicleModel::Rally:
            s.length = 4.0f;
            s.width = 1.9f;
            s.bodyHeight = 0.62f;
            s.cabinHeight = 0.66f;
            s.cabinLength = 2.2f;
            s.cabinZ = -0.35f;
            s.topFraction = 0.72f;
            s.rake = -0.05f;
            s.clearance = 0.34f;
            s.wheelRadius = 0.38f;
            s.wheelbase = 2.5f;
            return Car(s, false, "Rally", RallyExtras);
        case VehicleModel::Brute:
            s.length = 4.9f;
            s.width = 2.1f;
            s.bodyHeight = 0.85f;
            s.cabinHeight = 0.8f;
            s.cabinLength = 2.8f;
            s.cabinZ = -0.5f;
            s.topFraction = 0.82f;
            s.rake = -0.04f;
            s.clearance = 0.42f;
            s.wheelRadius = 0.46f;
            s.wheelWidth = 0.38f;
            s.wheelbase = 2.9f;
            s.bevel = 0.16f;
            return Car(s, false, "Brute", BruteExtras);
        case VehicleModel::Hatch:
            s.length = 3.7f;
            s.cabinLength = 2.1f;
            s.cabinHeight = 0.72f;
            s.cabinZ = -0.3f;
            s.topFraction = 0.75f;
            s.rake = -0.02f;
            s.wheelbase = 2.4f;
            s.width = 1.8f;
            return Car(s, true, "Hatch", nullptr);
        case VehicleModel::Sedan:
            return Car(s, true, "Sedan", nullptr);
        case VehicleModel::Van:
            s.length = 4.9f;
            s.width = 2.0f;
            s.bodyHeight = 0.9f;
            s.cabinHeight = 1.0f;
            s.cabinLength = 3.8f;
            s.cabinZ = -0.4f;
            // A roof nearly as long as the glasshouse base, 3.5 of 3.8, gives the van its boxy
            // outline.
            s.topFraction = 0.92f;
            s.rake = -0.1f;
            s.clearance = 0.34f;
            s.wheelbase = 3.1f;
            s.wheelRadius = 0.38f;
            return Car(s, true, "Van", nullptr);
        case VehicleModel::Pickup:
            s.length = 5.0f;
            s.width = 2.0f;
            s.bodyHeight = 0.75f;
            s.cabinHeight = 0.72f;
            s.cabinLength = 1.7f;
            // The only car with its cabin ahead of the middle. The cabin's base ends at -0.40,
            // which leaves the rear free for the bed that PickupExtras adds from -0.85 back.
            s.cabinZ = 0.45f;
            s.topFraction = 0.7f;
            s.rake = -0.06f;
            s.clearance = 0.4f;
            s.wheelbase = 3.1f;
            s.wheelRadius = 0.42f;
            return Car(s, true, "Pickup", PickupExtras);
        case VehicleModel::Taxi:
            return Car(s, true, "Taxi", TaxiExtras);
        case VehicleModel::CityBus:
            return Bus(false);
        case VehicleModel::Coach:
            return Bus(true);
        case VehicleModel::Bandit:
            s.length = 4.7f;
            s.width = 2.05f;
            s.bodyHeight = 0.6f;
            s.cabinHeight = 0.5f;
            s.cabinLength = 1.8f;
            s.cabinZ = -0.5f;
            s.wheelRadius = 0.42f;
            s.wheelWidth = 0.38f;
            s.wheelbase = 2.9f;
            return Car(s, true, "Bandit", BanditExtras);
        // The bosses leave the switch and are built by Truck. Count is no model and is named just
        // to complete the list; Look never asks for it.
        case VehicleModel::BossGelic:
        case VehicleModel::BossRR:
        case VehicleModel::BossBMW:
        case VehicleModel::Count:
            break;
    }
    return Truck(m);
}

}  // namespace

const VehicleLook& Look(VehicleModel model) {
    // The first call builds the looks of all models at once, and later calls only index the array.
    // The static lives until the program ends, so callers may keep the reference.
    static const std::array<VehicleLook, static_cast<std::size_t>(VehicleModel::Count)> looks = [] {
        std::array<VehicleLook, static_cast<std::size_t>(VehicleModel::Count)> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = BuildLook(static_cast<VehicleModel>(i));
        return all;
    }();
    // The index is not checked, so the model must be a real one below Count.
    return looks[static_cast<std::size_t>(model)];
}

std::shared_ptr<const Mesh> RiflemanMesh() {
    // Built on the first call and shared by all later ones; the mesh is const, so no caller can
    // change it for the others.
    static const std::shared_ptr<const Mesh> mesh = [] {
        Geo g;
        constexpr Color32 kUniform = Rgb(70, 80, 60);
        constexpr Color32 kSkin = Rgb(220, 170, 130);
        // The origin is on the ground between the feet. The legs reach 0.7 and the torso starts at
        // 0.675, so the two overlap and leave no seam.
        g.Box({0, 0.35f, 0}, {0.42f, 0.7f, 0.26f}, kUniform);        // legs and hips
        g.Box({0, 0.95f, 0}, {0.5f, 0.55f, 0.3f}, kUniform);         // torso
        g.Box({0, 1.36f, 0}, {0.24f, 0.26f, 0.24f}, kSkin);          // head
        g.Box({0, 1.52f, 0}, {0.3f, 0.08f, 0.3f}, Rgb(40, 45, 35));  // helmet
        for (float side : {-1.0f, 1.0f})                             // arms forward
            g.Box({side * 0.2f, 1.05f, 0.22f}, {0.12f, 0.12f, 0.44f}, kUniform);
        return std::shared_ptr<const Mesh>(g.Make("Rifleman"));
    }();
    return mesh;
}

std::shared_ptr<const Mesh> RifleMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        Geo g;
        // The rifle points along +z from an origin near its back end: this box runs from -0.1 to
        // 0.8.
        g.Box({0, 0, 0.35f}, {0.08f, 0.1f, 0.9f}, Rgb(30, 30, 32));
        // The grip's top at -0.02 reaches into the barrel box, whose underside is at -0.05, so the
        // two look joined.
        g.Box({0, -0.1f, 0.1f}, {0.06f, 0.16f, 0.08f}, Rgb(60, 45, 30));
        return std::shared_ptr<const Mesh>(g.Make("Rifle"));
    }();
    return mesh;
}

}  // namespace lf::content
