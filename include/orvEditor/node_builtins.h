// The node library: small value functions offered as ready-made function-call nodes
// and callable by name from the console and graph scripts. Integer results wrap
// modulo 2^32 instead of overflowing.
#pragma once

#include <string>

#include "orvCore/vec_types.h"

// Logic
bool LOGIC_NOT(bool A);
bool LOGIC_AND(bool A, bool B);
bool LOGIC_OR(bool A, bool B);
bool LOGIC_XOR(bool A, bool B);
bool LOGIC_NAND(bool A, bool B);
bool LOGIC_NOR(bool A, bool B);
bool RANDOM_BOOL();  // true when the draw's lowest bit is 0

// Integer arithmetic and comparisons
int ADD(int A, int B);
int SUB(int A, int B);
int MUL(int A, int B);
int DIV(int A, int B);             // 0 for B == 0; INT_MIN / -1 wraps to INT_MIN
int MOD(int A, int B);             // 0 for B == 0 and for INT_MIN % -1
int RANDOM_INT(int min, int max);  // uniform in [min, max]; with min > max outside (max, min)
int CLAMP_INT(int val, int minVal, int maxVal);
int LERP_INT(int a, int b, int t);
bool EQUAL_INT(int A, int B);
bool NOT_EQUAL_INT(int A, int B);
bool LESS_INT(int A, int B);
bool GREATER_INT(int A, int B);
bool LESS_EQUAL_INT(int A, int B);
bool GREATER_EQUAL_INT(int A, int B);

// Float arithmetic and comparisons
float ADD_Float(float A, float B);
float SUB_Float(float A, float B);
float MUL_Float(float A, float B);
float DIV_Float(float A, float B);  // 0 when B is zero of either sign
float RANDOM_FLOAT(float min, float max);
float CLAMP(float val, float min, float max);
float LERP(float a, float b, float t);
bool EQUAL(float A, float B);
bool NOT_EQUAL(float A, float B);
bool LESS(float A, float B);
bool GREATER(float A, float B);
bool LESS_EQUAL(float A, float B);
bool GREATER_EQUAL(float A, float B);

// Conversions
float INT_TO_FLOAT(int val);
int FLOAT_TO_INT(float val);  // truncates; NaN or out of range gives INT_MIN
int BOOL_TO_INT(bool val);
bool INT_TO_BOOL(int val);

// Vectors
Vec2 VEC2_ADD(Vec2 a, Vec2 b);
Vec2 VEC2_SUB(Vec2 a, Vec2 b);
float VEC2_DOT(Vec2 a, Vec2 b);
float VEC2_LENGTH(Vec2 a);
Vec2 RANDOM_VEC2(float minVal, float maxVal);
Vec3 VEC3_ADD(Vec3 a, Vec3 b);
Vec3 VEC3_SUB(Vec3 a, Vec3 b);
float VEC3_DOT(Vec3 a, Vec3 b);
float VEC3_LENGTH(Vec3 a);
Vec3 RANDOM_VEC3(float minVal, float maxVal);

// Conversions to text
std::string FLOAT_TO_STRING(float val);  // three decimals: 1.5 -> "1.500"
std::string INT_TO_STRING(int val);
std::string BOOL_TO_STRING(bool val);
std::string VEC2_TO_STRING(Vec2 val);  // "(x, y)", six significant digits
std::string VEC3_TO_STRING(Vec3 val);  // "(x, y, z)"

// The same bodies under their second names.
int AddScale(int variable, int scale);
int SubScale(int variable, int scale);
float LerpFloat(float a, float b, float t);
std::string IntToString(int value);
