# Runs a program that writes a picture and checks that it wrote a whole PNG file of the expected
# size. Arguments: PROGRAM, ARGS (;-separated), PNG, WIDTH, HEIGHT.
file(REMOVE ${PNG})
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (${rc}):\n${out}\n${err}")
endif()
# The signature, then the IHDR chunk: its length and name (8 bytes), then width and height.
file(READ ${PNG} head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${PNG} is not a PNG file (${head})")
endif()
string(SUBSTRING "${size}" 0 8 w)
string(SUBSTRING "${size}" 8 8 h)
math(EXPR w "0x${w}")
math(EXPR h "0x${h}")
if(NOT w EQUAL WIDTH OR NOT h EQUAL HEIGHT)
    message(FATAL_ERROR "${PNG} is ${w} x ${h}, not ${WIDTH} x ${HEIGHT}")
endif()
message(STATUS "${PNG}: ${w} x ${h}")
