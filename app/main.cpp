/*
 * Passes the arguments and RegisterComponentTypes to RunAirport, whose result becomes the exit
 * code.
 */
#include "app/AirportMain.h"
#include "app/ComponentTypes.h"

int main(int argc, char** argv) { return airport::RunAirport(argc, argv, &airport::RegisterComponentTypes); }
