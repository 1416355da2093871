#pragma once
// Forward declarations of the geometry classes and their shared-reference types.
// Points, rectangles and the scale are reference objects: a property that holds one
// holds a shared reference, empty until something is assigned.
#include <memory>

class TPt;
class TPtDbl;
class TRect;
class TRectDbl;
class TEchelle;

using TPtRef = std::shared_ptr<TPt>;
using TPtDblRef = std::shared_ptr<TPtDbl>;
using TRectRef = std::shared_ptr<TRect>;
using TRectDblRef = std::shared_ptr<TRectDbl>;
using TEchelleRef = std::shared_ptr<TEchelle>;
