"""The Dask example screens shards on a local cluster of two worker processes and finds
exactly what one process finds."""

import gzip
import os
import pathlib
import sys

import pytest

import qel

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = pathlib.Path(os.environ.get("QEL_EXAMPLES", ROOT / "examples"))

distributed = pytest.importorskip("distributed")
pytest.importorskip("dask.bag")
sys.path.insert(0, str(EXAMPLES))
import dask_screen  # noqa: E402

QUERY = ("carbonyl\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
         "    0.0000    0.0000    0.0000 C   0  0\n"
         "    0.0000    1.5000    0.0000 O   0  0\n"
         "  1  2  2  0\nM  END\n")


@pytest.fixture
def shards(tmp_path, data_dir):
    # Four shards of real records, cut at record ends.
    files = [ROOT / "tools" / "qelchem" / "data" / "demo.sdf"] * 3 + [
        data_dir / "cstruct" / name
        for name in ("egfr_excerpt.sdf", "cdk2_excerpt.sdf", "bzr_excerpt.sdf")]
    records = []
    for path in files:
        records += [r + b"$$$$\n" for r in path.read_bytes().split(b"$$$$\n") if r.strip()]
    folder = tmp_path / "shards"
    folder.mkdir()
    for i in range(4):
        (folder / f"part-{i}.sdf.gz").write_bytes(gzip.compress(b"".join(records[i::4])))
    return folder


def test_a_local_cluster_finds_what_one_process_finds(shards, monkeypatch):
    # The worker processes import the example by name.
    monkeypatch.setenv("PYTHONPATH", os.pathsep.join(
        [str(EXAMPLES)] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p]))
    paths = dask_screen.shards_in(shards)
    single, _ = dask_screen.screen(paths, QUERY)
    assert len({shard for shard, _, _ in single}) == 4, "hits in every shard"
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        hits, results = dask_screen.screen(paths, QUERY, client=client)
    assert hits == single
    assert sum(r["records"] for r in results) == sum(
        1 for p in paths for _ in qel.read(p, errors="ignore"))
    rates = dask_screen.rates_per_worker(results)
    assert rates and all(rate > 0 for rate in rates.values())
