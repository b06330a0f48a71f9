#pragma once
#include "progress/popups.hpp"
