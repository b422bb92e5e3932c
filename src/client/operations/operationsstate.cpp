/*
 * Defines the single record behind the header's extern, so all its users share one state.
 */
#include "client/operations/operationsstate.h"

CLIENTOPERATIONSSTATE OPERATIONSSTATE;
