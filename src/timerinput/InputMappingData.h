#pragma once
// What the input-mapping dialog edits, without the dialog: the model's input list for the working copy's
// connection kind, the dialog's caption, and the copy of an accepted mapping into the working copy and the
// stored settings.

#include "race/TimingData.h"
#include "timerinput/TimerModels.h"

// The mapping sets and the speed-trap channels the dialog receives and gives back.
struct InputMappingFields {
    TimerMappingType Map;
    STMappingType STStart;
    STMappingType STEnd;
    STMappingType DSTLSt;
    STMappingType DSTRSt;
    STMappingType DSTLFini;
    STMappingType DSTRFini;
    bool operator==(const InputMappingFields&) const = default;
};

InputMappingFields MappingFieldsOf(const TimingDataType& timing);
void SetMappingFields(TimingDataType& timing, const InputMappingFields& fields);

// The number of inputs and their names of the model chosen for the connection kind (0 inputs for a kind
// the program does not know, or a model outside its table).
void ModelInputList(const TimingDataType& timing, qint32& MaxInputs, InputDescriptionType& InputDescription);

// "Input Mapping for " + the serial model's text, "Input Mapping for LAN " + the network model's text, or
// "Input Mapping for USB " + the USB model's text.
QString InputMappingCaption(const TimingDataType& timing);

// An accepted mapping: into the working copy and the stored settings, and "Defaults.xml" is saved.
void AcceptInputMapping(const InputMappingFields& fields);
