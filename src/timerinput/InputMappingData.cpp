/*
 * Moves the seven mapping and trap fields between timing data and a separate copy, so they can be
 * edited without touching the settings until they are accepted. The connection kind in SerialLAN
 * decides which model table and which index apply, for the input list as for the caption.
 */
#include "timerinput/InputMappingData.h"

#include "timerinput/TimerSettings.h"

InputMappingFields MappingFieldsOf(const TimingDataType& timing) {
    // The order must match the struct: six members share one type, so two swapped traps would
    // still compile.
    return {timing.Map, timing.STStart, timing.STEnd, timing.DSTLSt, timing.DSTRSt, timing.DSTLFini, timing.DSTRFini};
}

void SetMappingFields(TimingDataType& timing, const InputMappingFields& fields) {
    timing.Map = fields.Map;
    timing.STStart = fields.STStart;
    timing.STEnd = fields.STEnd;
    timing.DSTLSt = fields.DSTLSt;
    timing.DSTRSt = fields.DSTRSt;
    timing.DSTLFini = fields.DSTLFini;
    timing.DSTRFini = fields.DSTRFini;
}

void ModelInputList(const TimingDataType& timing, qint32& MaxInputs, InputDescriptionType& InputDescription) {
    // Cleared first, so a return without a match leaves no inputs of an earlier model.
    MaxInputs = 0;
    InputDescription = InputDescriptionType();
    const auto take = [&](const auto& row) {
        MaxInputs = row.MaxInputs;
        InputDescription = row.InputDescription;
    };
    switch (timing.SerialLAN) {
    case 0:
        if (timing.Index >= 0 && timing.Index < ExternalTimerCount)
            take(ExternalTimers()[timing.Index]);
        break;
    case 1:
        if (timing.LANTimerIndex >= 0 && timing.LANTimerIndex < LANTimerCount)
            take(LANTimers()[timing.LANTimerIndex]);
        break;
    case 2:
        if (timing.USBTimerIndex >= 0 && timing.USBTimerIndex < USBTimerCount)
            take(USBTimers()[timing.USBTimerIndex]);
        break;
    }
}

QString InputMappingCaption(const TimingDataType& timing) {
    const auto name = [](const QStringList& names, int index) {
        // An index outside the list gives an empty name, and the caption then ends after its
        // prefix.
        return index >= 0 && index < names.size() ? names[index] : QString();
    };
    if (timing.SerialLAN == 1)
        return QStringLiteral("Input Mapping for LAN ") + name(LANTimerNames(), timing.LANTimerIndex);
    if (timing.SerialLAN == 2)
        return QStringLiteral("Input Mapping for USB ") + name(USBTimerNames(), timing.USBTimerIndex);
    return QStringLiteral("Input Mapping for ") + name(ExternalTimerNames(), timing.Index);
}

void AcceptInputMapping(const InputMappingFields& fields) {
    // The store call takes no fields, so the settings must receive them first.
    TimerSettings().SetMappingAndTraps(fields);
    TimerSettings().StoreMappingAndTraps();
}
