#include "fiscal/xml/FusosLidos.h"

#include <gtest/gtest.h>

#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"

namespace fusos_lidos_test {

// A date-time read keeps the local time written and its offset; written back with the same value under the same
// tag it takes that offset, while a value the program set since takes the configured one.
TEST(FusosLidos, TheOffsetReadGoesWithTheValueRead) {
    TLeitor leitor;
    leitor.Grupo =
        "<ide><dhEmi>2023-03-09T10:15:00-02:00</dhEmi><dhCont>2023-03-09T11:00:00Z</dhCont>"
        "<dhSaida>2023-03-09T12:00:00</dhSaida></ide>";
    const TDateTime emissao = leitor.rCampo(tcDatHor, "dhEmi").ToDateTime();
    const TDateTime contingencia = leitor.rCampo(tcDatHor, "dhCont").ToDateTime();
    const TDateTime saida = leitor.rCampo(tcDatHor, "dhSaida").ToDateTime();
    EXPECT_EQ(emissao, EncodeDateTime(2023, 3, 9, 10, 15, 0)) << "the local time as written";

    TTimeZoneConf manual;
    manual.SetModoDeteccao(tzManual);
    manual.SetTimeZoneStr("-04:00");
    const struct {
        const char* caso;
        const char* tag;
        TDateTime valor;
        const char* esperado;
    } casos[] = {
        {"the value read", "dhEmi", emissao, "2023-03-09T10:15:00-02:00"},
        {"UTC as an offset", "dhCont", contingencia, "2023-03-09T11:00:00+00:00"},
        {"a value the program set since", "dhEmi", emissao + 1.0 / 24, "2023-03-09T11:15:00-04:00"},
        {"a date-time read without offset", "dhSaida", saida, "2023-03-09T12:00:00-04:00"},
        {"another tag", "dhSaiEnt", emissao, "2023-03-09T10:15:00-04:00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataHoraComFusoUF(c.valor, "SP", manual, leitor.Fusos, c.tag), c.esperado) << c.caso;
}

}  // namespace fusos_lidos_test
