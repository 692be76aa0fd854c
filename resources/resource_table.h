#pragma once
#include <span>

#include "platform/resources.h"

// Every embedded file of the editor, built into the executable.
std::span<const EmbeddedResource> EmbeddedResourceTable();
