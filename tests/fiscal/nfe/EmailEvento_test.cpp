// The mail of the queued event, as the CT-e, MDF-e and NF-e components send it through a local SMTP peer: once
// registered, the processed event as the event service saved it (the file's bytes) or, unsaved, as it holds it;
// before that the request; with the event's PDF beside it, and the component idle afterwards.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CorreioLocal.h"
#include "DACTEGravador.h"
#include "DAMDFEGravador.h"
#include "DANFEGravador.h"
#include "EventoNFeFixture.h"
#include "MDFeFixture.h"
#include "TestPaths.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace email_evento_test {

namespace {

// Everything the typed test knows about a stack goes through these static members, so each stack
// struct must offer the same names. Most of them hide a difference in spelling between the
// components, such as SetDACTE, SetDAMDFE and SetDANFE behind Ligar.
struct PilhaCTe {
    using Componente = cte::TROZuCTe;
    using Impressora = TDACTEGravador;
    static constexpr const char* Processado = "-procEventoCTe";
    static constexpr cte::TStatusROZuCTe Ocioso = cte::stCTeIdle;
    static void Ligar(Componente& C, Impressora& I) { C.SetDACTE(&I); }
    static auto& Lote(Componente& C) { return C.EventoCTe(); }
    static std::string Id(const cte::TInfEvento& E) { return E.Id; }
    static void Enfileirar(Componente& C) {
        C.EventoCTe().Versao = "3.00";
        cte::TInfEvento& evento = C.EventoCTe().Evento.New().InfEvento;
        evento.tpAmb = taHomologacao;
        evento.CNPJ = CNPJAutor;
        // State 35 and model 57, with the helper's default series and issuer. That issuer is
        // CNPJAutor, so the key and evento.CNPJ name the same author.
        evento.chCTe = ChaveNFe(35, 57);
        evento.dhEvento = DataEvento();
        evento.tpEvento = teCancelamento;
        evento.nSeqEvento = 1;
        evento.detEvento.nProt = "135240000000001";
        evento.detEvento.xJust = "Cancelamento por erro de digitação na Ação";
    }
};

struct PilhaMDFe {
    using Componente = mdfe::TROZuMDFe;
    using Impressora = TDAMDFEGravador;
    static constexpr const char* Processado = "-procEventoMDFe";
    static constexpr mdfe::TStatusROZuMDFe Ocioso = mdfe::stMDFeIdle;
    static void Ligar(Componente& C, Impressora& I) { C.SetDAMDFE(&I); }
    static auto& Lote(Componente& C) { return C.EventoMDFe(); }
    static std::string Id(const mdfe::TInfEvento& E) { return E.Id; }
    static void Enfileirar(Componente& C) {
        mdfe_teste::PreencherEvento(C.EventoMDFe().Evento.New().InfEvento, teEncerramento);
    }
};

struct PilhaNFe {
    using Componente = nfe::TROZuNFe;
    using Impressora = TDANFEGravador;
    static constexpr const char* Processado = "-procEventoNFe";
    static constexpr nfe::TStatusROZuNFe Ocioso = nfe::stIdle;
    static void Ligar(Componente& C, Impressora& I) { C.SetDANFE(&I); }
    static auto& Lote(Componente& C) { return C.EventoNFe(); }
    // The NF-e type spells this field id where the other two spell it Id, which is why the test
    // asks through a function.
    static std::string Id(const nfe::TInfEvento& E) { return E.id; }
    static void Enfileirar(Componente& C) {
        C.EventoNFe().Versao = "1.00";
        nfe::TInfEvento& evento = C.EventoNFe().Evento.New().InfEvento;
        evento.chNFe = ChaveEvento;
        evento.CNPJ = CNPJAutor;
        evento.tpAmb = taHomologacao;
        evento.tpEvento = teCCe;
        evento.nSeqEvento = 1;
        evento.dhEvento = DataEvento();
        evento.detEvento.xCorrecao = "Ação corrigida: endereço de entrega";
    }
};

template <class Pilha>
class EmailEvento : public ::testing::Test {};

using Pilhas = ::testing::Types<PilhaCTe, PilhaMDFe, PilhaNFe>;
TYPED_TEST_SUITE(EmailEvento, Pilhas);

TYPED_TEST(EmailEvento, MailsWhatTheEventServiceLeftWithThePdf) {
    using Pilha = TypeParam;
    // salvo is read only when registrado is true, so a case that is saved but not registered would
    // behave like the plain request.
    const struct {
        const char* caso;
        bool registrado;
        bool salvo;
    } casos[] = {
        {"registered and saved: the file's bytes", true, true},
        {"registered, not saved: the processed text", true, false},
        {"not registered: the request", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The folder, component, mail peer and printer are new in each case, so no queued event,
        // attachment or saved file carries over to the next one.
        const std::string pasta = PastaTemporariaTeste();
        typename Pilha::Componente componente;
        TCorreioLocal correio(componente);
        typename Pilha::Impressora impressora;
        impressora.SetPathPDF(pasta + "/pdf/");
        Pilha::Ligar(componente, impressora);
        Pilha::Enfileirar(componente);
        auto& lote = Pilha::Lote(componente);
        // Generation has to come before the Id and the request text are read below: Enfileirar in
        // the CT-e and NF-e stacks sets neither.
        lote.GerarXML();
        auto& item = lote.Evento[0];
        const std::string digitos = SomenteDigitos(Pilha::Id(item.InfEvento));
        // Without its letters the Id is 6 digits of event kind, 44 of key and 2 of sequence, 52 in
        // all. For the NF-e that is 110110, ChaveEvento and 01. The check is fatal because every
        // expected file name below starts with these digits.
        ASSERT_EQ(digitos.size(), 52u);

        // The request is what an unregistered event must mail. The registered cases replace this
        // value below.
        std::string esperado = lote.Gerador.ArquivoFormatoXML;
        const std::string processado =
            std::string("<procEvento>Ação registrada ") + Pilha::Processado + "</procEvento>";
        if (c.registrado) {
            // What the event service leaves once the authority registered the event; the saved file's bytes
            // differ from the text in memory, to tell them apart.
            item.RetInfEvento.cStat = 135;
            item.RetInfEvento.nProt = "135240000000099";
            item.RetInfEvento.XML = processado;
            esperado = processado;
            if (c.salvo) {
                item.RetInfEvento.NomeArquivo = pasta + "/eventos/" + digitos + Pilha::Processado + ".xml";
                // The file is two bytes longer than RetInfEvento.XML, which stays filled in this
                // case too. A mail built from memory instead of the file would therefore fail the
                // comparison.
                esperado = processado + "\r\n";
                GravarArquivoAtomico(item.RetInfEvento.NomeArquivo, esperado);
            }
        }

        componente.EnviarEmailEvento("cliente@destino.test", "Evento");

        // The peer is read as soon as the call returns, so the message must have been delivered by
        // then.
        auto anexos = AnexosRecebidos(correio.peer);
        ASSERT_EQ(anexos.size(), 2u);
        // The XML's name depends on the state: the processed suffix once registered, -ped-eve
        // before that.
        const std::string nome = digitos + (c.registrado ? std::string(Pilha::Processado) + ".xml" : "-ped-eve.xml");
        // The name is checked before the lookup by index, because operator[] would add an empty
        // entry for a missing name and hide which one was absent.
        ASSERT_EQ(anexos.count(nome), 1u) << nome;
        EXPECT_EQ(anexos[nome], esperado);
        // Unlike the XML, the PDF carries the processed suffix even when the event was not
        // registered.
        const std::string pdf = digitos + Pilha::Processado + ".pdf";
        ASSERT_EQ(anexos.count(pdf), 1u) << pdf;
        // rfind from position 0 can match only at the very start, so this tests the PDF signature
        // and not the rest of the content.
        EXPECT_EQ(anexos[pdf].rfind("%PDF-", 0), 0u);
        // The printer must also report the file it wrote, in the folder given to SetPathPDF and
        // under the same name as the attachment.
        EXPECT_EQ(impressora.GetArquivoPDF(), pasta + "/pdf/" + pdf);
        EXPECT_EQ(componente.Status(), Pilha::Ocioso);
    }
}

}  // namespace

}  // namespace email_evento_test
