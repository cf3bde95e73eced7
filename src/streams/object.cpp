#include "streams/object.h"

// A type with no fields of its own writes nothing; its type number is Put's business.
void TObject::Store(TStream& /*s*/) const {}
