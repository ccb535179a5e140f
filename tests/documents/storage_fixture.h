#pragma once

#include "../data/backend_fixture.h"
