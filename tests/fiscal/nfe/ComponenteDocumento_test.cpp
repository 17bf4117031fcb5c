// What the CT-e, NF-e and MDF-e components share: the two-way link with their printing component, the status hook,
// the mail operation's status, the classes of reply codes and the folders of their files.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"
#include "fiscal/nfe/ROZuDFeDANFeReport.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Excecoes.h"

namespace componente_documento_test {

namespace {

// Runs one set of typed tests over the three document components. Each stack struct is a static
// adapter: it names the component, report, status and exception types, holds the expected texts,
// folders and reply classes, and forwards the shared calls to that stack's own method names. The
// tests speak only through the adapter, so a difference between stacks belongs in its struct and
// not in a test body. Each test builds its own components, and no state passes from one to
// another.
struct PilhaCTe {
    using Componente = cte::TROZuCTe;
    using Impressao = cte::TROZuCTeDACTEClass;
    using Status = cte::TStatusROZuCTe;
    using ExcecaoTipo = EROZuException;
    static constexpr const char* Nome = "CT-e";
    // Compared with the whole exception message, so a change of wording in the component has to be
    // repeated here.
    static constexpr const char* TipoErrado = "DACTE deve ser do tipo TROZuCTE";
    static constexpr Status Ocioso = cte::stCTeIdle;
    static constexpr Status Consulta = cte::stCTeConsulta;
    static constexpr Status Email = cte::stCTeEmail;
    // Must be a compile-time constant: the folder test uses it in an if constexpr, which keeps the
    // inutilization calls from being instantiated for a stack that sets it to false.
    static constexpr bool TemInutilizacao = true;
    // The component on its second model, and the folder of its documents by model code.
    static void OutroModelo(Componente& C) { C.Configuracoes().Geral().SetModeloDF(cte::moCTeOS); }
    // Returns a reference, because the folder test assigns the base folder through it.
    static std::string& PastaBase(Componente& C) { return C.Configuracoes().Arquivos().PathCTe; }
    static std::string PastaDocumento(Componente& C, int Modelo) {
        return C.Configuracoes().Arquivos().GetPathCTe(0, "", "", Modelo);
    }
    // Model codes and the folder each gets with the literal switch on; 0 is the component's model.
    static inline const std::vector<std::pair<int, std::string>> Pastas = {
        {0, "/CTeOS"}, {57, "/CTe"}, {64, "/GTVe"}, {67, "/CTeOS"}, {99, ""}};
    // A reply code and whether it is confirmed, processed and cancelled.
    struct TCStat {
        int cStat;
        bool Confirmado, Processado, Cancelado;
    };
    // 110, 301 and 302 separate the first two classes: processed but not confirmed. 303, 135 and 0
    // belong to no class here, which checks that the sets do not take in neighbouring codes. The
    // MDF-e tests use this same table, so an edit changes what is expected of both stacks.
    static inline const std::vector<TCStat> CStats = {
        {100, true, true, false},  {150, true, true, false},   {110, false, true, false}, {301, false, true, false},
        {302, false, true, false}, {303, false, false, false}, {101, false, false, true}, {151, false, false, true},
        {155, false, false, true}, {135, false, false, false}, {0, false, false, false}};
    static bool Confirmado(int V) { return Componente::cStatConfirmado(V); }
    static bool Processado(int V) { return Componente::cStatProcessado(V); }
    static bool Cancelado(int V) { return Componente::cStatCancelado(V); }
    static Impressao* Ligada(const Componente& C) { return C.DACTE(); }
    static void Ligar(Componente& C, Impressao* I) { C.SetDACTE(I); }
    // Gives back the stack's own component type although Ligar accepts any TROZuComponent, so the
    // report has to check the kind when it is linked.
    static Componente* LigadoA(const Impressao& I) { return I.ROZuCTE(); }
    static void Ligar(Impressao& I, TROZuComponent* C) { I.SetROZuCTE(C); }
};

// Differs from the CT-e adapter in more than names: it expects its own exception class, and its
// reply table puts 110, 301, 302 and 303 among the confirmed and 135 among the cancelled.
struct PilhaNFe {
    using Componente = nfe::TROZuNFe;
    using Impressao = nfe::TROZuDFeDANFeReport;
    using Status = nfe::TStatusROZuNFe;
    using ExcecaoTipo = nfe::EROZuNFeException;
    static constexpr const char* Nome = "NF-e";
    static constexpr const char* TipoErrado = "ROZuDANFE.NFE deve ser do tipo TROZuNFe";
    static constexpr Status Ocioso = nfe::stIdle;
    static constexpr Status Consulta = nfe::stNFeConsulta;
    static constexpr Status Email = nfe::stNFeEmail;
    static constexpr bool TemInutilizacao = true;
    // Moves the component to moNFCe, which is why code 0 is expected in /NFCe and not in /NFe.
    static void OutroModelo(Componente& C) { C.Configuracoes().Geral().SetModeloDF(nfe::moNFCe); }
    static std::string& PastaBase(Componente& C) { return C.Configuracoes().Arquivos().PathNFe; }
    static std::string PastaDocumento(Componente& C, int Modelo) {
        return C.Configuracoes().Arquivos().GetPathNFe(0, "", "", Modelo);
    }
    // 57 has a folder in the CT-e table but none here: an empty ending means the document goes
    // straight into the base folder, with nothing appended.
    static inline const std::vector<std::pair<int, std::string>> Pastas = {
        {0, "/NFCe"}, {55, "/NFe"}, {65, "/NFCe"}, {57, ""}};
    // Confirmed and processed alike, with 303; 135 is cancelled.
    static inline const std::vector<PilhaCTe::TCStat> CStats = {
        {100, true, true, false},  {150, true, true, false},  {110, true, true, false},   {301, true, true, false},
        {302, true, true, false},  {303, true, true, false},  {101, false, false, true},  {151, false, false, true},
        {155, false, false, true}, {135, false, false, true}, {204, false, false, false}, {0, false, false, false}};
    static bool Confirmado(int V) { return Componente::CstatConfirmada(V); }
    static bool Processado(int V) { return Componente::CstatProcessado(V); }
    static bool Cancelado(int V) { return Componente::CstatCancelada(V); }
    static Impressao* Ligada(const Componente& C) { return C.DANFE(); }
    static void Ligar(Componente& C, Impressao* I) { C.SetDANFE(I); }
    static Componente* LigadoA(const Impressao& I) { return I.ROZuNFe(); }
    static void Ligar(Impressao& I, TROZuComponent* C) { I.SetROZuNFe(C); }
};

// One model, no inutilization; the reply classes are the CT-e's.
struct PilhaMDFe {
    using Componente = mdfe::TROZuMDFe;
    using Impressao = mdfe::TROZuMDFeDAMDFeClass;
    using Status = mdfe::TStatusROZuMDFe;
    using ExcecaoTipo = EROZuException;
    static constexpr const char* Nome = "MDF-e";
    static constexpr const char* TipoErrado = "DAMDFe deve ser do tipo TROZuMDFe";
    static constexpr Status Ocioso = mdfe::stMDFeIdle;
    static constexpr Status Consulta = mdfe::stMDFeConsulta;
    static constexpr Status Email = mdfe::stMDFeEmail;
    static constexpr bool TemInutilizacao = false;
    static void OutroModelo(Componente&) {}
    static std::string& PastaBase(Componente& C) { return C.Configuracoes().Arquivos().PathMDFe; }
    // Takes the model only to keep the signature the shared folder test calls; the value is
    // ignored, so a table row with another code would get the same folder.
    static std::string PastaDocumento(Componente& C, int /*Modelo*/) {
        return C.Configuracoes().Arquivos().GetPathMDFe();
    }
    static inline const std::vector<std::pair<int, std::string>> Pastas = {{0, "/MDFe"}};
    // A reference and not a copy, so it does not depend on the CT-e table having been filled
    // before it is bound.
    static inline const std::vector<PilhaCTe::TCStat>& CStats = PilhaCTe::CStats;
    static bool Confirmado(int V) { return Componente::cStatConfirmado(V); }
    static bool Processado(int V) { return Componente::cStatProcessado(V); }
    static bool Cancelado(int V) { return Componente::cStatCancelado(V); }
    static Impressao* Ligada(const Componente& C) { return C.DAMDFE(); }
    static void Ligar(Componente& C, Impressao* I) { C.SetDAMDFE(I); }
    static Componente* LigadoA(const Impressao& I) { return I.ROZuMDFe(); }
    static void Ligar(Impressao& I, TROZuComponent* C) { I.SetROZuMDFe(C); }
};

// Passed to TYPED_TEST_SUITE so that a test is listed under its document's name, as in
// ComponenteDocumento/CT-e, and not under the position of its type in the list.
struct NomesDasPilhas {
    template <class T>
    static std::string GetName(int) {
        return T::Nome;
    }
};

template <class Pilha>
class ComponenteDocumento : public ::testing::Test {};

using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(ComponenteDocumento, Pilhas, NomesDasPilhas);

TYPED_TEST(ComponenteDocumento, ThePrintingLinkIsKeptOnBothSides) {
    using P = TypeParam;
    using C = typename P::Componente;
    using I = typename P::Impressao;
    // Each row links one side first, then unlinks by null or by destroying either side.
    const struct {
        const char* Caso;
        bool LigarPeloComponente;
        // Takes both owners by reference so that a row can either unlink by null or reset one of
        // them, destroying that side while the other lives on.
        std::function<void(std::unique_ptr<C>&, std::unique_ptr<I>&)> Desligar;
    } casos[] = {
        {"component side first, null on the component", true, [](auto& c, auto&) { P::Ligar(*c, nullptr); }},
        {"report side first, null on the report", false,
         [](auto&, auto& i) { P::Ligar(*i, static_cast<TROZuComponent*>(nullptr)); }},
        {"component side first, report destroyed", true, [](auto&, auto& i) { i.reset(); }},
        {"report side first, component destroyed", false, [](auto& c, auto&) { c.reset(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        auto componente = std::make_unique<C>();
        auto impressao = std::make_unique<I>();
        if (c.LigarPeloComponente)
            P::Ligar(*componente, impressao.get());
        else
            P::Ligar(*impressao, componente.get());
        // Only one side was called, yet both are checked: linking either one must set the other.
        EXPECT_EQ(P::Ligada(*componente), impressao.get());
        EXPECT_EQ(P::LigadoA(*impressao), componente.get());

        c.Desligar(componente, impressao);
        // A side destroyed by the row is null and is skipped. No row destroys both, so at least
        // one check runs; the two rows that unlink by null run both.
        if (componente) {
            EXPECT_EQ(P::Ligada(*componente), nullptr);
        }
        if (impressao) {
            EXPECT_EQ(P::LigadoA(*impressao), nullptr);
        }
    }
}

TYPED_TEST(ComponenteDocumento, ASecondPartnerTakesOverAndReleasesTheFirst) {
    using P = TypeParam;
    // Locals are destroyed in reverse order, so the reports go before the components they are
    // linked to.
    typename P::Componente primeiro, segundo;
    typename P::Impressao impressao, outraImpressao;
    P::Ligar(impressao, &primeiro);
    // There is no unlinking in between: taking the new component has to release the first, or
    // primeiro would go on pointing to a report that now belongs to segundo.
    P::Ligar(impressao, &segundo);
    EXPECT_EQ(P::Ligada(primeiro), nullptr);
    EXPECT_EQ(P::Ligada(segundo), &impressao);

    // The same takeover from the component's side. At the end impressao is free, and segundo and
    // outraImpressao point to each other.
    P::Ligar(segundo, &outraImpressao);
    EXPECT_EQ(P::LigadoA(impressao), nullptr);
    EXPECT_EQ(P::LigadoA(outraImpressao), &segundo);
    EXPECT_EQ(P::Ligada(segundo), &outraImpressao);
}

TYPED_TEST(ComponenteDocumento, OnlyTheLinkedReportGoingAwayClearsTheLink) {
    using P = TypeParam;
    typename P::Componente componente;
    typename P::Impressao impressao;
    P::Ligar(componente, &impressao);
    {
        // Destroyed at the closing brace. A component that cleared its link on the class of the
        // departing report, and not on its identity, would lose impressao here.
        typename P::Impressao outra;  // of the same class, never linked
    }
    EXPECT_EQ(P::Ligada(componente), &impressao);
}

TYPED_TEST(ComponenteDocumento, AComponentOfAnotherKindIsRefusedAndTheLinkKept) {
    using P = TypeParam;
    typename P::Componente componente;
    // A plain TROZuDFe fits the parameter type of Ligar, so it compiles and can only be refused at
    // run time.
    TROZuDFe outroDocumento;
    typename P::Impressao impressao;
    P::Ligar(impressao, &componente);
    EXPECT_EQ(MensagemDe<typename P::ExcecaoTipo>([&] { P::Ligar(impressao, &outroDocumento); }), P::TipoErrado);
    // The refusal must come before the old link is touched: after the exception both sides still
    // hold each other.
    EXPECT_EQ(P::LigadoA(impressao), &componente);
    EXPECT_EQ(P::Ligada(componente), &impressao);
}

TYPED_TEST(ComponenteDocumento, StatusChangesFireOnlyOnAChangeAndMailWithoutSenderEndsIdle) {
    using P = TypeParam;
    typename P::Componente componente;
    std::vector<typename P::Status> avisos;
    componente.OnStatusChange = [&](TROZuComponent& Sender) {
        EXPECT_EQ(&Sender, &componente);
        // Reads the status from inside the hook, so the recorded values also show that the new
        // status is stored before the hook is called.
        avisos.push_back(componente.Status());
    };
    // Four calls give two notices: the first finds a new component already idle, and the third
    // repeats the status set by the second.
    componente.SetStatus(P::Ocioso);
    componente.SetStatus(P::Consulta);
    componente.SetStatus(P::Consulta);
    componente.SetStatus(P::Ocioso);
    EXPECT_EQ(avisos, (std::vector<typename P::Status>{P::Consulta, P::Ocioso}));

    avisos.clear();
    // The call fails for lack of a mail component, but only after the status has gone to the mail
    // one. The two notices expected below show that idle is restored on the way out of the
    // exception too.
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { componente.EnviarEmail("cliente@destino.test", "Documento"); }),
              "Componente ROZuMail não associado");
    EXPECT_EQ(componente.Status(), P::Ocioso);
    EXPECT_EQ(avisos, (std::vector<typename P::Status>{P::Email, P::Ocioso}));
}

TYPED_TEST(ComponenteDocumento, ReplyCodesAreClassifiedByTheStacksSets) {
    using P = TypeParam;
    // Each code is put to the three classifiers, so a code that slips into a second class fails as
    // surely as one missing from its own.
    for (const auto& c : P::CStats) {
        SCOPED_TRACE(c.cStat);
        EXPECT_EQ(P::Confirmado(c.cStat), c.Confirmado);
        EXPECT_EQ(P::Processado(c.cStat), c.Processado);
        EXPECT_EQ(P::Cancelado(c.cStat), c.Cancelado);
    }
}

TYPED_TEST(ComponenteDocumento, FolderOfEachKindWithTheLiteralSwitchOn) {
    using P = TypeParam;
    const std::string pasta = PastaTemporariaTeste();
    typename P::Componente componente;
    // Model code 0 stands for the component's current model, so this call is what makes the first
    // row expect /CTeOS or /NFCe. For the MDF-e it does nothing.
    P::OutroModelo(componente);
    auto& a = componente.Configuracoes().Arquivos();
    // With the switch on, the kind's name is added to the base folder: CT-e model 64 under
    // pasta/xml gives pasta/xml/GTVe, and an unknown 99 leaves pasta/xml as it is.
    a.AdicionarLiteral = true;
    P::PastaBase(componente) = pasta + "/xml";
    a.PathEvento = pasta + "/ev";

    std::vector<TCasoPasta> casos;
    // The lambda copies modelo because the loop variable is gone once the iteration ends, while
    // the component it takes by reference lives until the end of the test.
    for (const auto& [modelo, final] : P::Pastas)
        casos.push_back({"document folder by model code", [&, modelo] { return P::PastaDocumento(componente, modelo); },
                         pasta + "/xml" + final});
    // The inutilization folder has its own base path and gets a single level, Inu.
    if constexpr (P::TemInutilizacao) {
        a.PathInu = pasta + "/inutilizadas";
        casos.push_back({"inutilization", [&] { return a.GetPathInu(); }, pasta + "/inutilizadas/Inu"});
    }
    // Events get two levels under their base path: Evento, shared by the kinds, and then the
    // folder of the event type.
    casos.push_back({"correction letter", [&] { return a.GetPathEvento(teCCe); }, pasta + "/ev/Evento/CCe"});
    casos.push_back(
        {"cancellation", [&] { return a.GetPathEvento(teCancelamento); }, pasta + "/ev/Evento/Cancelamento"});
    ConferirPastas(casos);
}

}  // namespace

}  // namespace componente_documento_test
