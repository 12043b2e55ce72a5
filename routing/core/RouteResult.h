#pragma once
// One computed leg: the options it was computed with, the segments driven in
// order with their directions, the names of its two ends and its road-book
// lines.
#include <cstdint>
#include <vector>

#include "routing/core/RouteTypes.h"

class CGeocoder;
class RoadSegment;

// Manoeuvre codes of a road-book line, also its icon index.
enum InstructionCode : int32_t {
    kStraightOn = 1,
    kEnterRoundabout = 18,
    kRoundaboutHighBase = 27, // + exit turn -8..8
    kRoundaboutBase = 44,     // + exit turn -8..8
    kEnterMotorway = 53,
    kLeaveMotorway = 54,
    kLeaveMotorwayLeft = 55,
    kLeaveMotorwayRight = 56,
    kBoardFerry = 57,
    kBoardCarTrain = 58,
    kEnterUnpaved = 59,
    kArrival = 61,
};

// The text a line of a road with neither name nor number takes from the
// next line's road: "Route vers la D 7", "Route vers : Rue Haute".
constexpr char kTowardsText[] = "Route vers ";

// One road-book line.
struct RouteInstruction {
    int32_t segmentIndex = 0;
    float x = 0, y = 0;
    int32_t code = 0;
    int32_t reserved = -1;
    char roadNumber[16] = {};
    // Room for the longest street names of the map ("Route de la Porte
    // Dauphine \xE0 la Porte des Sablons") after "Rond-Point : prendre : ":
    // 40 bytes cut them in the road book on screen and on paper.
    char text[128] = {};
    float time = 0, distance = 0, cost = 0;
    float totalDistance = 0, totalTime = 0, totalCost = 0;
};

class CRouteResult {
public:
    CRouteResult() = default;
    ~CRouteResult();
    CRouteResult(const CRouteResult&) = delete;
    CRouteResult& operator=(const CRouteResult&) = delete;

    // Frees the segment and direction arrays and empties both labels; the
    // lines stay.
    void FreeSegments();
    void SetOptions(int32_t vehicle, float maximumSpeed, bool ferry, bool rail, bool toll, bool unpaved,
                    int32_t criterion, float perHour, float town, float road, float motorway, float tollRate,
                    float ferryRate, float railRate);
    void SetOptions(const RouteOptions& options);
    void SetEnds(bool departOpposite, bool arriveOpposite, bool uTurn, float start, float end);
    // n null segment pointers and n zero directions, filled from the end.
    void AllocateSegments(int n);
    // Stores at the fill index and moves it back; nothing past the start.
    void PushSegment(const RoadSegment* segment, uint8_t direction);
    // The segments belong to the leg's network selection: once the leg's
    // computation has ended they are gone, and their pointers are nulled.
    void ForgetSegments();
    void SetStartLabel(const char* text);
    void SetEndLabel(const char* text);
    void SetDatabase(CGeocoder* geocoder) { database = geocoder; }

    int GetInstructionCount() const { return static_cast<int>(instructions.size()); }
    const RouteInstruction* GetInstruction(int i) const;
    void BuildInstructions();

    int32_t vehicleType = 0;
    float maxSpeed = 0;
    uint8_t allowFerry = 0, allowRail = 0, allowToll = 0, allowUnpaved = 0;
    int32_t mode = 0;
    uint8_t allowDepartureOpposite = 0, allowArrivalOpposite = 0, allowUTurn = 0;
    float costPerHour = 0, costTown = 0, costRoad = 0, costMotorway = 0, costToll = 0, costFerry = 0,
          costRail = 0;
    CGeocoder* database = nullptr; // not owned
    int32_t segmentCount = 0;
    std::vector<const RoadSegment*> segments; // not owned
    std::vector<uint8_t> directions;          // 1: driven from the last point to the first
    float startFraction = 0, endFraction = 0;
    int32_t fillIndex = -1;
    char startLabel[512] = {};
    char endLabel[512] = {};
    std::vector<RouteInstruction> instructions;
};
