#pragma once
// Results, ranks and result texts over the race record (declared here, defined in GeneralLibResults.cpp).
