# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES)
