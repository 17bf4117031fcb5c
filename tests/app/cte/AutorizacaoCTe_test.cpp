#include "app/cte/registro/AutorizacaoCTe.h"

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "TestMensagem.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* Chave = "31300912345678000195570010000000081000000087";
constexpr const char* Protocolo = "135300000000008";

class AutorizacaoCTe : public RegistroCTe {
protected:
    std::string Colunas() {
        return Consultar(
                   "SELECT CONCAT_WS('|', `Enviada`, `Protocolo`, `Cancelada`, IFNULL(`Inutilizada`, ''), "
                   "`denegada`) FROM `notassai` WHERE `NotaFiscal` = '8'")
            .at(0)
            .at(0)
            .toString()
            .toStdString();
    }
};

// The authorization recorded on what the server holds, the window having read the record unsent: marks of a record
// never authorized go, a cancellation recorded after an authorization stays, a record denied under the protocol is not
// written over as authorized, nor another station's authorization, the clerk told both.
TEST_F(AutorizacaoCTe, GravadaSobreOQueOServidorGuarda) {
    const struct {
        const char* Caso;
        const char* Gravado;  // the columns another station stored after the window read the record
        const char* Depois;   // Enviada|Protocolo|Cancelada|Inutilizada|denegada, or empty: refused, nothing written
    } casos[] = {
        {"unsent, marked by hand", "`Cancelada` = 1, `Inutilizada` = 1, `denegada` = '1'", "1|135300000000008|0|0|0"},
        {"recorded with this protocol, then cancelled",
         "`Enviada` = 1, `Protocolo` = '135300000000008', `Cancelada` = 1", "1|135300000000008|1|"},
        {"recorded denied with this protocol", "`Enviada` = 1, `Protocolo` = '135300000000008', `denegada` = '1'",
         ""},
        {"recorded with another protocol", "`Enviada` = 1, `Protocolo` = '131000000000077'", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro("8", {}, {{}});
        Executar(std::string("UPDATE `notassai` SET ") + c.Gravado + " WHERE `NotaFiscal` = '8'");
        const std::string antes = Colunas();
        const auto gravar = [&] { GravarAutorizacaoCTe(Nota(), {"8", Chave, Protocolo, "131000000000010"}); };
        if (*c.Depois) {
            gravar();
            EXPECT_EQ(Colunas(), c.Depois);
        } else {
            const bool denegado = std::string(c.Gravado).find("denegada") != std::string::npos;
            EXPECT_EQ(MensagemDe<EROZuException>(gravar),
                      denegado ? "O CT-e 8 foi autorizado pela SEFAZ (protocolo 135300000000008). A resposta da SEFAZ "
                                 "traz a autorização do CT-e 8 pela SEFAZ (protocolo 135300000000008), e o registro do "
                                 "CT-e 8 guarda o uso denegado dele com esse mesmo protocolo: nada foi gravado no "
                                 "registro."
                               : "O CT-e 8 foi autorizado pela SEFAZ (protocolo 135300000000008). O registro já guarda "
                                 "outra autorização dele (protocolo 131000000000077), gravada em outra estação: esta "
                                 "não foi gravada no registro e fica só no arquivo desta estação.");
            EXPECT_EQ(Colunas(), antes);
        }
        Executar("DELETE FROM `notassai`");
    }
}

}  // namespace
