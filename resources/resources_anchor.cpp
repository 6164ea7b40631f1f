// The pictures are compiled into this library; the file only gives it a translation unit.
namespace qbox { int resourcesAnchor() { return 0; } }
