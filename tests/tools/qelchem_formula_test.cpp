// qelchem formula: Hill texts, formulas given as text, the even-electron filter and the budget.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// code stays -1 if popen fails or the process does not exit normally.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs qelchem through the shell, its stderr kept in a file of the test's own.
Outcome qelchem(const std::string& args) {
    Outcome r;
    // Named after the running test, so tests sharing QEL_TEST_OUTPUT_DIR do not overwrite each
    // other's stderr.
    const std::string errFile = std::string(QEL_TEST_OUTPUT_DIR) + "/qelchem_formula_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".err";
    // Only stdout comes through the pipe; stderr goes to errFile through the shell's redirection.
    FILE* p = popen((std::string(QEL_QELCHEM_PATH) + " " + args + " 2>" + errFile).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // fread returns 0 at end of file, which ends the loop.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    // pclose waits for the process and returns its wait status, decoded as with system().
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* e = std::fopen(errFile.c_str(), "rb")) {
        for (size_t n; (n = fread(buf, 1, sizeof buf, e)) > 0;) r.err.append(buf, n);
        std::fclose(e);
    }
    // Removed so later runs never read a stale message.
    std::remove(errFile.c_str());
    return r;
}

TEST(QelchemFormulaText, SearchHitsInHillOrderOrTheSearchsOwn) {
    struct Case {
        std::string args, out;
    } cases[] = {
        {"--mass 46 --elements H0-8,C0-3,O0-2", "C2H6O\t46.04187\nCH2O2\t46.00548\n"},
        {"--mass 46 --elements H0-8,C0-3,O0-2 --order qel", "H6C2O\t46.04187\nH2CO2\t46.00548\n"},
        {"--mass 58 --elements Na0-1,Cl0-1 --order hill", "ClNa\t57.95862\n"},
        // Isotopes in the element list are weighed as themselves.
        {"--mass 17.0347 --exact --tol 0.001 --elements [13C]1,H0-4", "[13C]H4\t17.03465\n"},
        {"--mass 20 --elements D0-2,O1", "D2O\t20.02312\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = qelchem("formula " + c.args);
        EXPECT_EQ(r.code, 0) << c.args << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST(QelchemFormulaText, FormulasGivenAsTextArePrintedWithTheirMasses) {
    const Outcome r = qelchem("formula CO2 'Ca(OH)2' '[13C]H4' C10H16N+ 'SO4 2-'");
    EXPECT_EQ(r.code, 0) << r.err;
    // Columns follow the formula: monoisotopic mass, integer mass and average mass. Groups are
    // expanded (Ca(OH)2 becomes CaH2O2), and without carbon the Hill order is alphabetical, so
    // 'SO4 2-' prints as O4S-2.
    EXPECT_EQ(r.out,
              "CO2\t43.98983\t44\t44.0100\n"
              "CaH2O2\t73.96807\t74\t74.0947\n"
              "[13C]H4\t17.03465\t17\t17.0352\n"
              "C10H16N+\t150.12827\t150\t150.2457\n"
              "O4S-2\t95.95173\t96\t96.0616\n");
}

TEST(QelchemFormulaText, AnUnreadableFormulaNamesItsPosition) {
    const Outcome r = qelchem("formula 'C2H6O)'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // ')' is the sixth character of C2H6O), so positions count from 1.
    EXPECT_NE(r.err.find("'C2H6O)' at position 6"), std::string::npos) << r.err;
    // A negative count and a lower-case element symbol are both refused with exit code 1.
    EXPECT_EQ(qelchem("formula H-1").code, 1);
    EXPECT_EQ(qelchem("formula --mass 46 --elements c0-3,H0-8").code, 1);
}

TEST(QelchemFormulaSearch, EvenElectronDropsTheRadicals) {
    const std::string search = "formula --mass 74 --elements C0-6,H0-14,N0-3,O0-3";
    const Outcome all = qelchem(search);
    const Outcome even = qelchem(search + " --even-electron");
    ASSERT_EQ(all.code, 0);
    ASSERT_EQ(even.code, 0);
    EXPECT_NE(all.out.find("C2H4NO2\t"), std::string::npos);
    // C2H4NO2 has an odd electron count, so --even-electron drops it, while the even-electron
    // C3H6O2 and C2H6N2O remain.
    EXPECT_EQ(even.out.find("C2H4NO2\t"), std::string::npos);
    EXPECT_NE(even.out.find("C3H6O2\t"), std::string::npos);
    EXPECT_NE(even.out.find("C2H6N2O\t"), std::string::npos);
}

TEST(QelchemFormulaSearch, StopsAtItsBudgetWithItsOwnExitCode) {
    const std::string elements =
        "C0-255,H0-255,N0-255,O0-255,S0-255,P0-255,F0-255,Cl0-255,Br0-255,I0-255,Si0-255,"
        "B0-255,Na0-255,K0-255,Mg0-255";
    // Fifteen elements, each allowed 0 to 255, at a tight tolerance give far more than 100000
    // candidates, so the budget ends the search.
    const Outcome r = qelchem(
        "formula --mass 3000 --exact --tol 1e-7 --valence --budget 100000 "
        "--elements " +
        elements);
    // Exit code 3 sets a stop at the budget apart from usage errors (1) and skipped records (2).
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("stopped after 100000 candidates"), std::string::npos) << r.err;
    const Outcome help = qelchem("formula --help");
    EXPECT_NE(help.out.find("--budget B"), std::string::npos);
    EXPECT_NE(help.out.find("exit code 3"), std::string::npos);
}

}  // namespace
