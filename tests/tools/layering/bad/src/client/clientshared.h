#pragma once
// What every floor of the client shares.
