/*
 * Answers position and probe calls by passing them to the attached Galil card. The card is looked
 * up again in each call, so MotionCard may be attached or exchanged between calls. Readout runs
 * the card's position through PipelineReadout, while ExternalReadValue takes the latched probe
 * position directly to SignAndCompensate.
 */
#include "machine/GalilCounter.h"

#include "machine/GalilMotionCard.h"

TGalilMotionCard* TGalilCounter::Galil() const
{
    // Null when nothing is attached and also when the attached card is of another class.
    return dynamic_cast<TGalilMotionCard*>(MotionCard);
}

double TGalilCounter::Readout(int axis)
{
    TGalilMotionCard* card = Galil();
    return PipelineReadout(axis, [card](int a, float& millimetres) {
        if (!card) return false;
        // The index a can differ from axis, because an active plane transform reads all three
        // axes. A failed query still counts as a reading here: the card then returns its last good
        // value.
        millimetres = card->ReadRealPosition(a);
        return true;
    });
}

double TGalilCounter::ExternalReadValue(int axis)
{
    TGalilMotionCard* card = Galil();
    if (!card || !ValidAxis(axis)) return 0.0;
    float latched[3] = {0.0f, 0.0f, 0.0f};
    card->ReadProbePosition(&latched[0], &latched[1], &latched[2]);
    return SignAndCompensate(axis, latched[axis]);
}

bool TGalilCounter::ExternalReadEnable0()
{
    TGalilMotionCard* card = Galil();
    return card && card->StartTouchProbe();
}

bool TGalilCounter::ExternalReadDisable0()
{
    TGalilMotionCard* card = Galil();
    return card && card->StopTouchProbe();
}

bool TGalilCounter::ExternalPinValue0(uint8_t* state)
{
    TGalilMotionCard* card = Galil();
    return card && card->ReadProbeState(state);
}
