#include "game/run/death_cause.h"

namespace lf {

// Only the boss truck carries "Truck": a bus is traffic, and a bus rammed to the end is traffic.
std::string_view DeathCauseText(FrontCrash::DeathFrom cause) {
    using D = FrontCrash::DeathFrom;
    switch (cause) {
        case D::TrafficCar:
            return "CRASHED INTO TRAFFIC";
        case D::Truck:
            return "SIDESWIPED BY THE BOSS TRUCK";
        case D::Truck_InstaKill:
            return "HIT THE BOSS TRUCK HEAD-ON";
        case D::Wall:
            return "SCRAPED APART ON THE WALLS";
        case D::Wall_InstaKill:
            return "STALLED AGAINST THE WALL";
        case D::Bandit:
            return "SHOT DOWN BY A BANDIT";
        case D::Boss_Bullet:
            return "SHOT DOWN BY THE BOSS";
        case D::Boss_Bomb:
            return "BLOWN UP BY A BOMB";
        case D::Stopping:
            return "YOUR CAR STOPPED MOVING";
    }
    return "YOUR CAR WAS WRECKED";
}

}  // namespace lf
